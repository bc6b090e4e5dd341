// The main menu in headless mode: the cost of a frame while a strip scrolls under the finger, and
// the time from start-up to the menu's first drawn frame with the splash left out.

#include <benchmark/benchmark.h>

#include "app/scene/MainScrollMenu.hpp"
#include "bench/BenchApp.hpp"
#include "bench/ScrollSweep.hpp"
#include "engine/Engine.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace {
// The menu comes at once (no fade) instead of after the splash's timeline, as the splash would
// bring it.
bench::BenchAppDef menuDef(bool gpu, engine::Ms settle) {
  bench::BenchAppDef d;
  d.folder = "pimbolo-bench-menu";
  d.gpu = gpu;
  d.settle = settle;
  return d;
}
}  // namespace

// A press on the first row's strip dragged back and forth, one move and one frame per iteration.
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.
static void BM_MainMenuFrameWhileAStripScrolls(benchmark::State& state) {
  bench::BenchApp a(menuDef(state.range(0) == 1, 100));
  a.engine->render();  // textures and texts loaded once
  auto* menu = dynamic_cast<app::MainScrollMenu*>(a.engine->scenes().getScene(app::MainScrollMenu::kName));
  if (!menu || menu->rows().size() < 2) {
    state.SkipWithError("no menu");
    return;
  }
  const auto& strip = *menu->rows()[1].strip;  // the fun adventures: eight thumbnails
  engine::Bounds b = strip.contentBounds();
  const float y = b.yMin + b.height() / 2, x0 = b.xMax - 60;
  bench::timeScrollSweep(a, state, x0, y);
  state.counters["strip_x"] = strip.getContentPosition().x;
}
BENCHMARK(BM_MainMenuFrameWhileAStripScrolls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Engine, platform and the app's start-up sequence, then the menu built and drawn once.
static void BM_StartUpToTheMainMenusFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    bench::BenchApp a(menuDef(false, 34));  // the change completes on the next frame
    a.engine->render();
    state.PauseTiming();
    if (a.engine->scenes().currentSceneName() != app::MainScrollMenu::kName) state.SkipWithError("no menu");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToTheMainMenusFirstFrame)->Unit(benchmark::kMillisecond);
