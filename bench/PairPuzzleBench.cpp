// The pair puzzle at 1460 x 720 in headless mode: the belt running with all eight toys out of the
// machine and three pictures on the board, while a burst of 25 circles spirals out where a pair
// was placed (a new burst starts as soon as one has faded). Argument 0: SDL's software renderer;
// 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include "app/scene/Fun/PairPuzzleActivity.hpp"
#include "app/sceneWidgets/PairPuzzle/PuzzlePairController.hpp"
#include "app/utilities/CirclesCirculerAnimation.hpp"
#include "bench/BenchApp.hpp"

static void BM_PairPuzzleBeltRunningWithACircleBurst(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-pairs", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  if (!a.openFromMenu("pair_puzzle_game")) {
    state.SkipWithError("no pair puzzle in the menu");
    return;
  }
  a.engine->runtime().advance(600);
  auto* s =
      dynamic_cast<app::PairPuzzleActivity*>(a.engine->scenes().getScene(app::PairPuzzleActivity::kName));
  app::PuzzlePairController* c = s ? s->pairs() : nullptr;
  if (!c) {
    state.SkipWithError("the pair puzzle did not open");
    return;
  }
  // Every toy has left the machine by frame 296.
  a.engine->runtime().advance(10500);
  bool faded = true;
  for (auto _ : state) {
    if (faded) {
      faded = false;
      c->circles()->start({.numOfCircle = app::PuzzlePairController::kBurstCircles,
                           .x = 20,
                           .y = -62,
                           .onComplete = [&faded] { faded = true; }});
    }
    a.frame();
  }
  state.counters["belt_frames"] = c->beltFrames();
}
BENCHMARK(BM_PairPuzzleBeltRunningWithACircleBurst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
