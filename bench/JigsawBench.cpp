// The jigsaw at 1460 x 720 in headless mode, on a four-piece round of the alphabet: the cost of a
// frame while the finished picture pulses over the hidden silhouette and pieces, and of a frame
// while the hint hand glides over the silhouette and the four pieces on the tray.
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include "app/scene/JigsawPuzzleActivity.hpp"
#include "bench/BenchApp.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/input/Touch.hpp"

namespace {

constexpr const char* kId = "abc_jigsaw_puzzle_game";

// Opens the alphabet's jigsaw from the menu until its round has four pieces.
app::JigsawPuzzleActivity* openFourPieces(bench::BenchApp& a) {
  for (int tries = 0; tries < 50; ++tries) {
    if (!a.openFromMenu(kId)) return nullptr;
    a.engine->runtime().advance(600);
    auto* j = dynamic_cast<app::JigsawPuzzleActivity*>(
        a.engine->scenes().getScene(app::JigsawPuzzleActivity::kName));
    if (j && j->pieces().size() == 4) return j;
    a.app->services().GameController->goBackToFirstParentGame();
    a.engine->runtime().advance(1000);
    a.engine->scenes().removeHidden();
  }
  return nullptr;
}

// Every piece dragged onto its place, then on to the finished picture's first beat.
void placeAll(bench::BenchApp& a, app::JigsawPuzzleActivity& j) {
  for (const auto& p : j.pieces()) {
    const float fx = p->finalX, fy = p->finalY;
    a.engine->touch().inject(engine::TouchEvent::Began, p->x, p->y);
    a.engine->runtime().advance(34);
    a.engine->touch().inject(engine::TouchEvent::Moved, fx, fy);
    a.engine->runtime().advance(34);
    a.engine->touch().inject(engine::TouchEvent::Ended, fx, fy);
    a.engine->runtime().advance(34);
  }
  a.engine->runtime().advance(200);
}

}  // namespace

// The six-step pulse; when it ends, the screen is left and a new four-piece round is pieced
// together with the clock stopped.
static void BM_JigsawFourPiecesDuringThePulse(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-jigsaw", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  app::JigsawPuzzleActivity* j = openFourPieces(a);
  if (!j) {
    state.SkipWithError("no four-piece round");
    return;
  }
  placeAll(a, *j);
  for (auto _ : state) {
    if (!j->finishedPicture() || j->pulseStepsDone() >= 6) {
      state.PauseTiming();
      a.app->services().GameController->goBackToFirstParentGame();
      a.engine->runtime().advance(1000);
      a.engine->scenes().removeHidden();
      j = openFourPieces(a);
      if (j) placeAll(a, *j);
      state.ResumeTiming();
      if (!j) {
        state.SkipWithError("no four-piece round");
        return;
      }
    }
    a.frame();
  }
}
BENCHMARK(BM_JigsawFourPiecesDuringThePulse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The round at rest with the hint hand showing: the clock runs on without timing while no hand is
// shown (between the hints).
static void BM_JigsawFourPiecesWithTheHintHand(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-jigsaw", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  app::JigsawPuzzleActivity* j = openFourPieces(a);
  if (!j) {
    state.SkipWithError("no four-piece round");
    return;
  }
  a.engine->runtime().advance(12000);
  for (auto _ : state) {
    if (!engine::findShownById(a.engine->stage(), "hint_hand")) {
      state.PauseTiming();
      for (int i = 0; i < 1000 && !engine::findShownById(a.engine->stage(), "hint_hand"); ++i)
        a.engine->runtime().advance(33);
      state.ResumeTiming();
    }
    a.frame();
  }
}
BENCHMARK(BM_JigsawFourPiecesWithTheHintHand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
