// The toys room at 1460 x 720 in headless mode during the reward of a right drop: nine toys on
// the shelf (one in the bubble), the bubble and the hundred confetti pieces of the burst. Each
// run of 45 frames (1.5 s, the burst's length) starts from a new right drop, made with the clock
// stopped. Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include "app/scene/Fun/ToysPlayRoomActivity.hpp"
#include "app/sceneWidgets/ToysRoom/GoodsLearn.hpp"
#include "bench/BenchApp.hpp"
#include "engine/input/Touch.hpp"

namespace {

// The room's controller while its screen is the current one.
app::GoodsLearn* current(bench::BenchApp& a) {
  if (a.engine->scenes().currentSceneName() != app::ToysPlayRoomActivity::kName) return nullptr;
  auto* s =
      dynamic_cast<app::ToysPlayRoomActivity*>(a.engine->scenes().getScene(app::ToysPlayRoomActivity::kName));
  return s ? s->room() : nullptr;
}

// Runs until the gate is open and drops the asked toy on its target, opening a new visit when
// the last level has taken the screen away; false when none comes.
bool rightDrop(bench::BenchApp& a) {
  engine::Runtime& rt = a.engine->runtime();
  for (int i = 0; i < 800; ++i) {
    app::GoodsLearn* c = current(a);
    if (!c && a.engine->scenes().currentSceneName() == "scene.MainScrollMenu" &&
        !a.engine->scenes().transitioning()) {
      a.engine->scenes().removeHidden();
      if (!a.openFromMenu("toys_playroom_game")) return false;
    } else if (c && c->cupboard()->goodsTouchOpen()) {
      for (auto& t : c->cupboard()->toys()) {
        if (t->toyId != c->cupboard()->getFirstQIndex()) continue;
        const engine::Point from = t->localToContent(0, 0);
        const engine::Point to = c->cupboard()->getCurrQImage()->localToContent(0, 0);
        a.engine->touch().inject(engine::TouchEvent::Began, from.x, from.y);
        a.engine->touch().inject(engine::TouchEvent::Moved, to.x, to.y);
        a.engine->touch().inject(engine::TouchEvent::Ended, to.x, to.y);
        // The glide and the burst's start.
        rt.advance(240);
        return true;
      }
      return false;
    }
    rt.advance(34);
  }
  return false;
}

}  // namespace

static void BM_ToysRoomDuringARightDrop(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-toys", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  if (!a.openFromMenu("toys_playroom_game") || !rightDrop(a)) {
    state.SkipWithError("no right drop");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (++frames > 45) {
      state.PauseTiming();
      frames = 0;
      const bool ok = rightDrop(a);
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("no right drop");
        return;
      }
    }
    a.frame();
  }
}
BENCHMARK(BM_ToysRoomDuringARightDrop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
