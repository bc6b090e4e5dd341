// The learning cards in headless mode at 1460 x 720: the cost of a frame while two large letters
// burst off the screen spinning, and while level 10's ten counting objects fade in and pulse.
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/App.hpp"
#include "app/Host.hpp"
#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/LearningActivity.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "bench/BenchApp.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace fs = std::filesystem;

namespace {

struct CardsApp : bench::BenchApp {
  explicit CardsApp(bool gpu)
      : BenchApp({.folder = "pimbolo-bench-cards", .gpu = gpu, .width = 1460, .height = 720}) {}
  // The level scene of an activity at a level, as the level map opens it.
  app::LearningActivity* open(const std::string& id, int level) {
    return openLevel<app::LearningActivity>(id, level, 34);
  }
};

}  // namespace

// Two letters (level 7, "G g") in their flight off the screen, spinning; each flight is started
// again, untimed, when it ends.
static void BM_LearningCardsBurstFrame(benchmark::State& state) {
  CardsApp a(state.range(0) == 1);
  app::LearningActivity* screen = a.open("abc_learn_game", 7);
  if (!screen || screen->characters().size() != 2) {
    state.SkipWithError("no two-letter level");
    return;
  }
  a.engine->runtime().advance(2100);  // the sound, the wait and the hops: the flight has begun
  for (auto _ : state) {
    if (!screen->characters()[0]->expTrans) {
      state.PauseTiming();
      for (auto& c : screen->characters()) {
        c->stop();
        c->setPosition(c->startX, c->startY);
        c->alpha = 1;
        c->startExplode({});
      }
      a.engine->runtime().advance(150);
      state.ResumeTiming();
    }
    a.frame();
  }
}
BENCHMARK(BM_LearningCardsBurstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Level 10's reveal: the digits, the word and the ten cars counted in; the sequence is started
// again, untimed, when it ends.
static void BM_LearningCardsCountingRevealFrame(benchmark::State& state) {
  CardsApp a(state.range(0) == 1);
  app::LearningActivity* screen = a.open("123_learn_game", 10);
  if (!screen || !screen->countingGroup() || screen->countingGroup()->objects().size() != 10) {
    state.SkipWithError("no counting level");
    return;
  }
  auto counting = screen->countingGroup();
  auto restart = [&] {
    counting->stop();
    for (auto& o : counting->objects()) {
      o->alpha = 0;
      o->xScale = o->yScale = o->startScale - 0.4f;
    }
    for (auto& c : screen->characters()) c->fadeIn(c->lastX, c->lastY);
    screen->wordCard()->fadeIn(screen->wordCard()->x, screen->wordCard()->y);
    counting->fadeIn(0, 0, {});
  };
  restart();
  engine::Ms started = a.engine->runtime().now();
  for (auto _ : state) {
    if (a.engine->runtime().now() - started > 11800) {
      state.PauseTiming();
      restart();
      started = a.engine->runtime().now();
      state.ResumeTiming();
    }
    a.frame();
  }
}
BENCHMARK(BM_LearningCardsCountingRevealFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
