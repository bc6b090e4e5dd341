// Two fun adventures at 1460 x 720 in headless mode: the aqua boat with three boats rocking under
// the clouds that have come down, and the bubble quest during a right tap (four bubbles drifting
// and shrinking, the hundred confetti pieces of the burst, the star on its way to the bird).
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include "app/scene/Fun/AquaBoatAdventureActivity.hpp"
#include "app/scene/Fun/SmartQuestActivity.hpp"
#include "app/sceneWidgets/AquaBoatAdventure/AquaBoatController.hpp"
#include "app/sceneWidgets/SmartQuest/SmartQuestGame.hpp"
#include "bench/BenchApp.hpp"
#include "engine/input/Touch.hpp"

namespace {

void leave(bench::BenchApp& a) {
  a.app->services().GameController->goBackToFirstParentGame();
  a.engine->runtime().advance(1000);
  a.engine->scenes().removeHidden();
}

// Opens the aqua boat until a first round has three boats, and runs it until the gate opens.
app::AquaBoatController* threeBoats(bench::BenchApp& a) {
  for (int tries = 0; tries < 50; ++tries) {
    if (!a.openFromMenu("aqua_boat_adventure_game")) return nullptr;
    a.engine->runtime().advance(600);
    auto* s = dynamic_cast<app::AquaBoatAdventureActivity*>(
        a.engine->scenes().getScene(app::AquaBoatAdventureActivity::kName));
    app::AquaBoatController* c = s ? s->boats() : nullptr;
    if (c) {
      a.engine->runtime().advance(7600);
      if (c->boatCount() == 3 && c->clouds()->touchOpen()) return c;
    }
    leave(a);
  }
  return nullptr;
}

app::SmartQuestGame* openQuest(bench::BenchApp& a) {
  if (!a.openFromMenu("smart_quest_game")) return nullptr;
  a.engine->runtime().advance(600);
  auto* s =
      dynamic_cast<app::SmartQuestActivity*>(a.engine->scenes().getScene(app::SmartQuestActivity::kName));
  return s ? s->quest() : nullptr;
}

// Builds rounds until one has four bubbles, runs it until the gates are open and taps the right
// bubble; false when none comes.
bool rightTapOnFour(bench::BenchApp& a, app::SmartQuestGame& c) {
  for (int tries = 0; tries < 50; ++tries) {
    c.bird()->stop();
    c.restartScene();
    if (c.bubbles()->bubbles().size() != 4) continue;
    a.engine->runtime().advance(5800);
    for (const auto& b : c.bubbles()->bubbles()) {
      if (b->itemIndex() != c.bubbles()->answer()) continue;
      const engine::Bounds r = b->body()->contentBounds();
      const float x = (r.xMin + r.xMax) / 2, y = (r.yMin + r.yMax) / 2;
      a.engine->touch().inject(engine::TouchEvent::Began, x, y);
      a.engine->touch().inject(engine::TouchEvent::Ended, x, y);
      return true;
    }
  }
  return false;
}

}  // namespace

static void BM_AquaBoatThreeBoatsUnderTheClouds(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-fun", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  if (!threeBoats(a)) {
    state.SkipWithError("no round of three boats");
    return;
  }
  for (auto _ : state) a.frame();
}
BENCHMARK(BM_AquaBoatThreeBoatsUnderTheClouds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first 1.5 s after a right tap, again and again: a new four-bubble round is built and played
// to its right tap with the clock stopped.
static void BM_BubbleQuestDuringARightTap(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-fun", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  app::SmartQuestGame* c = openQuest(a);
  if (!c || !rightTapOnFour(a, *c)) {
    state.SkipWithError("no four-bubble round");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (++frames > 45) {
      state.PauseTiming();
      frames = 0;
      const bool ok = rightTapOnFour(a, *c);
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("no four-bubble round");
        return;
      }
    }
    a.frame();
  }
}
BENCHMARK(BM_BubbleQuestDuringARightTap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
