// The colouring screen at 1460 x 720, on SDL's software renderer (argument 0) and the offscreen
// OpenGL path (1): a frame with 0, 50 and 500 strokes and fills over the car's parts; the memory
// a stroke holds (storedBytes) for strokes of 50 and 600 units at sizes 8 and 32, and a fill's;
// the undo depth reached after 500 actions, with the memory held at that depth; and a frame while
// a stroke is drawn.

#include <benchmark/benchmark.h>

#include "app/scene/Colors/ColorDrawingActivity.hpp"
#include "app/sceneWidgets/DrawingGame/DrawingCanvas.hpp"
#include "app/sceneWidgets/DrawingGame/Pickers.hpp"
#include "bench/BenchApp.hpp"
#include "engine/display/PaintLayer.hpp"
#include "engine/input/Touch.hpp"

namespace {

struct ColouringApp : bench::BenchApp {
  explicit ColouringApp(bool gpu)
      : BenchApp(
            {.folder = "pimbolo-bench-colouring", .gpu = gpu, .width = 1460, .height = 720, .fresh = true}) {
    screen = openLevel<app::ColorDrawingActivity>("colour_drawing_game", 1, 1000);
    if (screen) engine->render();
  }
  app::DrawingCanvas& canvas() { return *screen->canvas(); }
  // A point of the car's 660 x 484 frame on the screen.
  engine::Point at(float fx, float fy) {
    const engine::Point c{canvas().x, canvas().y};
    return {c.x - 330 + fx, c.y - 242 + fy};
  }
  // A pen stroke of `length` unit moves from a frame point, to the right.
  void stroke(float fx, float fy, int length) {
    auto& t = engine->touch();
    engine::Point p = at(fx, fy);
    t.inject(engine::TouchEvent::Began, p.x, p.y);
    for (int i = 1; i <= length; ++i) t.inject(engine::TouchEvent::Moved, p.x + static_cast<float>(i), p.y);
    t.inject(engine::TouchEvent::Ended, p.x + static_cast<float>(length), p.y);
  }
  void tap(float fx, float fy) {
    auto& t = engine->touch();
    engine::Point p = at(fx, fy);
    t.inject(engine::TouchEvent::Began, p.x, p.y);
    t.inject(engine::TouchEvent::Ended, p.x, p.y);
  }
  // n actions over the parts: every fifth a fill, the others 200-unit strokes, in turn over the
  // body, the wheels, the cabin, the window and the board, in every colour.
  void act(int n) {
    static constexpr float kSpots[][2] = {{100, 260}, {190, 335}, {470, 335},
                                          {210, 150}, {330, 140}, {90, 20}};
    for (int i = 0; i < n; ++i) {
      const float* s = kSpots[i % 6];
      screen->colours()->setNewSelectedColor(i % 8 + 1);
      screen->brushes()->setNewSelectedBrush(i % 3 + 1);
      if (i % 5 == 4) {
        canvas().selectedDrawType(app::kFillTool);
        tap(s[0], s[1]);
      } else {
        canvas().selectedDrawType(app::kPenTool);
        stroke(s[0] - 60, s[1] + static_cast<float>(i % 7) * 3, 200);
      }
    }
  }
  size_t storedBytes() {
    size_t bytes = 0;
    for (const auto& r : canvas().pad().undoStack())
      if (r.newSnapRef) bytes += r.newSnapRef->storedBytes();
    return bytes;
  }
  app::ColorDrawingActivity* screen = nullptr;
};

}  // namespace

// range(0): renderer; range(1): actions.
static void BM_ColouringFrameWithActions(benchmark::State& state) {
  ColouringApp a(state.range(0) == 1);
  if (!a.screen) {
    state.SkipWithError("no colouring screen");
    return;
  }
  a.act(static_cast<int>(state.range(1)));
  a.frame();
  for (auto _ : state) a.frame();
  state.counters["stored_MB"] = static_cast<double>(a.storedBytes()) / 1e6;
}
BENCHMARK(BM_ColouringFrameWithActions)
    ->Args({0, 0})
    ->Args({0, 50})
    ->Args({0, 500})
    ->Args({1, 0})
    ->Args({1, 50})
    ->Args({1, 500})
    ->Unit(benchmark::kMillisecond);

// A frame while a stroke is drawn, one move a frame, over 0 or 500 earlier actions: the part
// under the finger changes every frame and the six others do not. range(0): renderer; range(1):
// earlier actions.
static void BM_ColouringStrokeFrame(benchmark::State& state) {
  ColouringApp a(state.range(0) == 1);
  if (!a.screen) {
    state.SkipWithError("no colouring screen");
    return;
  }
  a.act(static_cast<int>(state.range(1)));
  a.canvas().selectedDrawType(app::kPenTool);
  auto& t = a.engine->touch();
  const engine::Point p = a.at(60, 260);  // the body
  t.inject(engine::TouchEvent::Began, p.x, p.y);
  a.frame();
  long i = 0;
  for (auto _ : state) {
    ++i;
    // To and fro along 200 units, a little lower each pass.
    const float along = static_cast<float>(i % 400 < 200 ? i % 200 : 200 - i % 200);
    t.inject(engine::TouchEvent::Moved, p.x + along, p.y + static_cast<float>(i / 200 % 40));
    a.frame();
  }
  t.inject(engine::TouchEvent::Ended, p.x, p.y);
}
BENCHMARK(BM_ColouringStrokeFrame)
    ->Args({0, 0})
    ->Args({0, 500})
    ->Args({1, 0})
    ->Args({1, 500})
    ->Unit(benchmark::kMillisecond);

// range(0): stroke length in units (0: a fill); range(1): dab size.
static void BM_ColouringMemoryPerAction(benchmark::State& state) {
  ColouringApp a(false);
  if (!a.screen) {
    state.SkipWithError("no colouring screen");
    return;
  }
  const int length = static_cast<int>(state.range(0));
  const int marker = state.range(1) == 32 ? 3 : (state.range(1) == 16 ? 2 : 1);
  a.screen->brushes()->setNewSelectedBrush(marker);
  size_t bytes = 0;
  for (auto _ : state) {
    a.canvas().selectedDrawType(length ? app::kPenTool : app::kFillTool);
    if (length)
      a.stroke(20, 260, length);
    else
      a.tap(100, 260);
    a.frame();
    const auto& r = a.canvas().pad().undoStack().back();
    bytes = r.newSnapRef ? r.newSnapRef->storedBytes() : 0;
    a.canvas().undo();
  }
  state.counters["storedBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ColouringMemoryPerAction)
    ->Args({50, 8})
    ->Args({50, 32})
    ->Args({600, 8})
    ->Args({600, 32})
    ->Args({0, 8})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// 500 actions, then undone one by one: the depth reached and the memory held at it.
static void BM_ColouringUndoDepth(benchmark::State& state) {
  for (auto _ : state) {
    ColouringApp a(false);
    if (!a.screen) {
      state.SkipWithError("no colouring screen");
      return;
    }
    a.act(500);
    a.frame();
    state.counters["depth"] = static_cast<double>(a.canvas().pad().undoStack().size());
    state.counters["stored_MB"] = static_cast<double>(a.storedBytes()) / 1e6;
    size_t undone = 0;
    while (!a.canvas().pad().undoStack().empty()) {
      a.canvas().undo();
      ++undone;
    }
    state.counters["undone"] = static_cast<double>(undone);
  }
}
BENCHMARK(BM_ColouringUndoDepth)->Iterations(1)->Unit(benchmark::kMillisecond);
