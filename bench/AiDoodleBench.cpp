// The AI doodle screen at 1460 x 720, on SDL's software renderer (argument 0) and the offscreen
// OpenGL path (1): a frame with 0, 50 and 300 strokes of 300 dabs on the board; a frame with the
// results overlay open (five masked pictures); the memory a stroke holds; one redo of a
// 1,000-dab stroke.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/App.hpp"
#include "app/Host.hpp"
#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/scene/Stories/AIDoodle.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleImagesUI.hpp"
#include "app/sceneWidgets/AIDoodle/DrawingBoard.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "bench/BenchApp.hpp"
#include "engine/Engine.hpp"
#include "engine/files/Files.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace fs = std::filesystem;

namespace {

struct DoodleApp : bench::BenchApp {
  explicit DoodleApp(bool gpu)
      : BenchApp({.folder = "pimbolo-bench-doodle",
                  .gpu = gpu,
                  .width = 1460,
                  .height = 720,
                  .fresh = true,
                  .scene = app::AIDoodle::kName,
                  .settle = 4000}) {
    engine->render();
  }
  app::AIDoodle* screen() {
    return dynamic_cast<app::AIDoodle*>(engine->scenes().getScene(app::AIDoodle::kName));
  }
  // A pen stroke of n unit moves across the board, row r.
  void stroke(int n, int r) {
    app::DrawingBoard* b = screen()->board();
    engine::Bounds bb = b->surface()->contentBounds();
    const float x = bb.xMin + 20, y = bb.yMin + 20 + static_cast<float>(r % 50) * 10;
    auto& t = engine->touch();
    t.inject(engine::TouchEvent::Began, x, y);
    for (int i = 1; i < n; ++i)
      t.inject(engine::TouchEvent::Moved, x + static_cast<float>(i % 700), y + i / 700);
    t.inject(engine::TouchEvent::Ended, x + static_cast<float>(n % 700), y);
  }
};

}  // namespace

// range(0): renderer; range(1): strokes of 300 dabs on the board.
static void BM_AiDoodleFrameWithStrokes(benchmark::State& state) {
  DoodleApp a(state.range(0) == 1);
  if (!a.screen()) {
    state.SkipWithError("no doodle screen");
    return;
  }
  for (int i = 0; i < state.range(1); ++i) a.stroke(300, i);
  a.frame();
  for (auto _ : state) a.frame();
  size_t bytes = 0;
  for (const auto& r : a.screen()->board()->pad().undoStack()) bytes += r.newSnapRef->storedBytes();
  state.counters["stored_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["bytes_per_stroke"] = state.range(1) ? static_cast<double>(bytes) / state.range(1) : 0;
}
BENCHMARK(BM_AiDoodleFrameWithStrokes)
    ->Args({0, 0})
    ->Args({0, 50})
    ->Args({0, 300})
    ->Args({1, 0})
    ->Args({1, 50})
    ->Args({1, 300})
    ->Unit(benchmark::kMillisecond);

// The results overlay open over the board: four masked thumbnails and the masked large picture.
static void BM_AiDoodleFrameWithTheResultsOpen(benchmark::State& state) {
  DoodleApp a(state.range(0) == 1);
  if (!a.screen()) {
    state.SkipWithError("no doodle screen");
    return;
  }
  fs::create_directories(a.docs / "doodle_images");
  std::vector<app::DoodleImageRecord> records;
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "r" + std::to_string(i) + ".png";
    fs::copy_file(*a.host->files.findResourceFile("assets/ai_doodle/background.jpg"),
                  a.docs / "doodle_images" / name, fs::copy_options::overwrite_existing);
    records.push_back({"https://img.example/" + name, false});
  }
  auto ui = app::DoodleImagesUI::init(*a.app->services().widgets, records, {});
  ui->setPosition(a.app->services().geometry._w, a.app->services().geometry._h);
  a.engine->stage().insert(ui);
  a.frame();
  for (auto _ : state) a.frame();
  ui->stop();
  ui->removeSelf();
}
BENCHMARK(BM_AiDoodleFrameWithTheResultsOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Undo then redo of one 1,000-dab stroke, with the frame that shows it.
static void BM_AiDoodleRedoOfAThousandDabStroke(benchmark::State& state) {
  DoodleApp a(false);
  if (!a.screen()) {
    state.SkipWithError("no doodle screen");
    return;
  }
  a.stroke(1000, 0);
  app::DrawingBoard* b = a.screen()->board();
  for (auto _ : state) {
    b->undo();
    b->redo();
    a.frame();
  }
}
BENCHMARK(BM_AiDoodleRedoOfAThousandDabStroke)->Unit(benchmark::kMillisecond);
