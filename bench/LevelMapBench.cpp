// The level map in headless mode: the cost of a frame while a finger drags the tracing map's path
// sideways, and the time from the menu's thumbnail tap to the map's first drawn frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/App.hpp"
#include "app/Host.hpp"
#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/scene/PlayingLevelSelection.hpp"
#include "bench/BenchApp.hpp"
#include "bench/ScrollSweep.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kActivity = "abc_trace_game";

// The app as main builds it, headless, on a documents folder of its own, on the menu at once.
struct MapApp : bench::BenchApp {
  explicit MapApp(bool gpu = false) : BenchApp({.folder = "pimbolo-bench-map", .gpu = gpu}) {}
  // The road of a thumbnail tap, at level 1.
  bool openMap() {
    app->services().GAMESLIST->getGameById(kActivity)->setCurrentLevel(1);
    return openFromMenu(kActivity);
  }
  app::PlayingLevelSelection* map() {
    return dynamic_cast<app::PlayingLevelSelection*>(
        engine->scenes().getScene(app::PlayingLevelSelection::kName));
  }
};

}  // namespace

// A press on the map dragged left and right, one move and one frame per iteration.
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.
static void BM_LevelMapFrameWhileThePathScrolls(benchmark::State& state) {
  MapApp a(state.range(0) == 1);
  if (!a.openMap()) {
    state.SkipWithError("no thumbnail");
    return;
  }
  a.engine->runtime().advance(1500);  // the fade and the hint scroll
  a.engine->render();
  auto* map = a.map();
  if (!map || a.engine->scenes().currentSceneName() != app::PlayingLevelSelection::kName) {
    state.SkipWithError("no level map");
    return;
  }
  const auto& view = *map->scrollView();
  engine::Bounds b = view.contentBounds();
  const float y = b.yMin + b.height() * 0.8f, x0 = b.xMax - 100;
  bench::timeScrollSweep(a, state, x0, y);
  state.counters["map_x"] = view.getContentPosition().x;
}
BENCHMARK(BM_LevelMapFrameWhileThePathScrolls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the thumbnail's road to the map's first drawn frame, on a menu already drawn; the map is
// then left by its home button's road and forgotten, so every iteration builds it anew.
static void BM_ThumbnailToTheLevelMapsFirstFrame(benchmark::State& state) {
  MapApp a;
  a.engine->render();
  for (auto _ : state) {
    if (!a.openMap()) {
      state.SkipWithError("no thumbnail");
      return;
    }
    a.engine->runtime().advance(34);
    a.engine->render();
    state.PauseTiming();
    if (!a.map()) state.SkipWithError("no level map");
    a.engine->runtime().advance(1500);
    a.app->services().GameController->goBackToFirstParentGame();  // the map's home button
    a.engine->runtime().advance(1500);
    a.engine->scenes().removeHidden();
    a.engine->render();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ThumbnailToTheLevelMapsFirstFrame)->Unit(benchmark::kMillisecond);
