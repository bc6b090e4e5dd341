// The picture puzzle's farm at 1460 x 720 in headless mode: the cost of a frame while its eighth
// piece lands, with all eight filled pictures on the farm, the last one pulsing and its burst of
// 25 circles spiralling out. Between the timed stretches the level is played again with the
// clock stopped. Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include "app/scene/Fun/FunPuzzleActivity.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/FunPuzzle/PuzzleModeConfig.hpp"
#include "bench/BenchApp.hpp"
#include "engine/input/Touch.hpp"

namespace {

constexpr const char* kId = "fun_puzzle_game";
constexpr engine::Ms kBurstMs = 900;  // frames timed after the last drop

void drag(bench::BenchApp& a, engine::Point from, engine::Point to) {
  a.engine->touch().inject(engine::TouchEvent::Began, from.x, from.y);
  a.engine->runtime().advance(34);
  a.engine->touch().inject(engine::TouchEvent::Moved, to.x, to.y);
  a.engine->runtime().advance(34);
  a.engine->touch().inject(engine::TouchEvent::Ended, to.x, to.y);
}

// The farm built anew, every piece placed, the last one just dropped.
bool toLastDrop(bench::BenchApp& a) {
  app::Services& s = a.app->services();
  if (a.engine->scenes().currentSceneName() == app::FunPuzzleActivity::kName) {
    s.GameController->gotoGameplayBackScene();
    a.engine->runtime().advance(1000);
    a.engine->scenes().removeHidden();
  }
  s.GAMESLIST->getGameById(kId)->setCurrentLevel(1);
  s.GameController->gotoLevel();
  a.engine->runtime().advance(600);
  auto* scene =
      dynamic_cast<app::FunPuzzleActivity*>(a.engine->scenes().getScene(app::FunPuzzleActivity::kName));
  if (!scene || !scene->mode()) return false;
  app::PuzzleModeConfig& mode = *scene->mode();
  for (int placed = 0; placed < 8; ++placed) {
    app::PuzzleController* c = nullptr;
    for (engine::Ms t = 0; t < 5000; t += 33) {
      c = mode.current().get();
      if (c && c->touchOpen()) break;
      a.engine->runtime().advance(33);
    }
    if (!c || !c->touchOpen()) return false;
    app::PuzzleAnswer& piece = *c->answers()[static_cast<size_t>(c->current() - 1)];
    for (auto& q : c->questions())
      if (q->index() == piece.cAnsImgindex())
        drag(a, app::DragToTarget::pictureCentre(*piece.picture()),
             app::DragToTarget::pictureCentre(*q->picture()));
  }
  return true;
}

}  // namespace

static void BM_FunPuzzleFilledFarmWithBurst(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-funpuzzle", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  if (!a.openFromMenu(kId)) {
    state.SkipWithError("no picture puzzle on the menu");
    return;
  }
  a.engine->runtime().advance(1000);
  if (!toLastDrop(a)) {
    state.SkipWithError("the farm could not be played");
    return;
  }
  engine::Ms since = 0;
  for (auto _ : state) {
    if (since >= kBurstMs) {
      state.PauseTiming();
      const bool ok = toLastDrop(a);
      since = 0;
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the farm could not be played again");
        return;
      }
    }
    a.frame();
    since += 33;
  }
}
BENCHMARK(BM_FunPuzzleFilledFarmWithBurst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
