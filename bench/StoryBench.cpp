// The story screens at 1460 x 720, on SDL's software renderer (argument 0) and the offscreen
// OpenGL path (1): a frame of the reader in the middle of a turn (four masked 518-unit halves
// shown), 337 and 1012 ms after the turn began; a frame of the story list of 60 rows while it
// scrolls.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/scene/Stories/Story.hpp"
#include "app/scene/Stories/StoryBotSelection.hpp"
#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "app/sceneWidgets/Stories/StoryTextImageView.hpp"
#include "bench/BenchApp.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace fs = std::filesystem;

namespace {

struct StoryApp : bench::BenchApp {
  StoryApp(bool gpu, const char* folder)
      : BenchApp(
            {.folder = folder, .gpu = gpu, .width = 1460, .height = 720, .fresh = true, .settle = 4000}) {}
  app::StoryBotBinding binding() { return app::StoryBotBinding::from(app->services()); }
  void go(const std::string& scene, nlohmann::json params) {
    engine::SceneOptions o;
    o.params = std::move(params);
    engine->scenes().gotoScene(scene, o);
    engine->runtime().advance(600);
  }
};

}  // namespace

// range(0): renderer; range(1): ms into the turn.
static void BM_StoryReaderFrameInATurn(benchmark::State& state) {
  StoryApp a(state.range(0) == 1, "pimbolo-bench-story-reader");
  // The demo install runs in the background on first use.
  app::StoryBotController::getStoriesList(a.binding());
  a.engine->runtime().runUntil([&] { return !app::StoryBotController::installRunning(a.binding()); }, 20000);
  a.go(app::Story::kName, {{"storyId", "the_lion_king"}});
  auto* reader = dynamic_cast<app::Story*>(a.engine->scenes().getScene(app::Story::kName));
  if (!reader || reader->pages()->count() < 2) {
    state.SkipWithError("no story to read");
    return;
  }
  reader->pages()->forceForward();
  a.engine->runtime().advance(state.range(1));
  a.engine->render();
  for (auto _ : state) a.engine->render();
}
BENCHMARK(BM_StoryReaderFrameInATurn)
    ->Args({0, 337})
    ->Args({0, 1012})
    ->Args({1, 337})
    ->Args({1, 1012})
    ->Unit(benchmark::kMillisecond);

// The list of 60 rows, its content moved a few units each frame, up and down its whole height.
static void BM_StoryListFrameWhileScrolling(benchmark::State& state) {
  StoryApp a(state.range(0) == 1, "pimbolo-bench-story-list");
  app::StoryBotController::getStoriesList(a.binding());
  a.engine->runtime().runUntil([&] { return !app::StoryBotController::installRunning(a.binding()); }, 20000);
  nlohmann::json list = app::StoryBotController::getStoriesList(a.binding());
  for (int i = 1; list.size() < 60; ++i)
    list.insert(list.begin(),
                nlohmann::json::object({{"name", "A Story Of Sixty Number " + std::to_string(i)},
                                        {"id", "story_" + std::to_string(i)},
                                        {"notDeleteable", false}}));
  app::StoryBotController::updateStoriesList(a.binding(), list);
  a.go(app::StoryBotSelection::kName, nlohmann::json::object());
  auto* screen =
      dynamic_cast<app::StoryBotSelection*>(a.engine->scenes().getScene(app::StoryBotSelection::kName));
  if (!screen || screen->rows().size() != 60) {
    state.SkipWithError(screen ? ("a list of " + std::to_string(screen->rows().size())).c_str() : "no list");
    return;
  }
  engine::ScrollView& view = *screen->scrollView();
  const float range = view.scrollHeight() - view.height();
  float y = 0, step = -7;
  for (auto _ : state) {
    y += step;
    if (y < -range || y > 0) step = -step;
    view.setContentPosition(std::nullopt, y);
    a.frame();
  }
}
BENCHMARK(BM_StoryListFrameWhileScrolling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
