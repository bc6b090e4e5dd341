// The tracing screen in headless mode at 1460 x 720: the cost of a frame of the free-hand board
// fully drawn for the form with the most samples (every sample's piece made, just short of the
// finish that snaps the line), and of a dotted-line demonstration running. The counters give the
// board's display objects and the line points of each drawn stroke.
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/App.hpp"
#include "app/Host.hpp"
#include "app/Services.hpp"
#include "app/Tracing/RoughTrace.hpp"
#include "app/Tracing/ThoroughTrace.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/scene/TracingActivity.hpp"
#include "app/utilities/FileUtility.hpp"
#include "bench/BenchApp.hpp"
#include "engine/Engine.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace fs = std::filesystem;
using app::tracing::RoughTrace;
using app::tracing::ThoroughTrace;
using engine::TouchEvent;

namespace {

struct TracingApp : bench::BenchApp {
  explicit TracingApp(bool gpu)
      : BenchApp(
            {.folder = "pimbolo-bench-tracing", .gpu = gpu, .width = 1460, .height = 720, .fresh = true}) {}
  app::TracingActivity* open(const std::string& id, int level) {
    return openLevel<app::TracingActivity>(id, level, 600);
  }
  app::tracing::SubActivity* current(app::TracingActivity* s) { return s->sequence()->current().get(); }
  void touch(TouchEvent::Phase p, engine::Point at) { engine->touch().inject(p, at.x, at.y); }
  // Traces the dotted-line trace on the board and waits for the free-hand one.
  void traceThorough(app::TracingActivity* s) {
    engine->runtime().advance(2300);
    auto* t = dynamic_cast<ThoroughTrace*>(current(s));
    if (!t) return;
    for (const auto& stroke : t->strokes()) {
      for (int n = 1; n <= 50; ++n) {
        const auto& d = stroke->dots()[static_cast<size_t>(n - 1)];
        touch(n == 1 ? TouchEvent::Began : TouchEvent::Moved,
              stroke->localToContent(static_cast<float>(d.x), static_cast<float>(d.y)));
      }
      touch(TouchEvent::Ended, {0, 0});
      engine->runtime().advance(200);
    }
    engine->runtime().advance(1400);
  }
  // Draws every free-hand stroke through its samples; shortOfFinish leaves the last sample out.
  void traceRough(RoughTrace& r, bool shortOfFinish) {
    const size_t strokes = r.strokes().size();
    for (size_t k = 0; k < strokes; ++k) {
      const auto& samples = r.strokes()[k].samples;
      const size_t last = shortOfFinish && k + 1 == strokes ? samples.size() - 1 : samples.size();
      for (size_t n = 0; n < last; ++n)
        touch(n == 0 ? TouchEvent::Began : TouchEvent::Moved,
              {static_cast<float>(samples[n].x) + r.deltaX, static_cast<float>(samples[n].y) + r.deltaY});
      if (!(shortOfFinish && k + 1 == strokes)) touch(TouchEvent::Ended, {0, 0});
      engine->runtime().advance(100);
    }
  }
};

size_t objectsUnder(const engine::DisplayObject& o) {
  size_t n = 1;
  if (auto* g = dynamic_cast<const engine::Group*>(&o))
    for (const auto& c : g->children()) n += objectsUnder(*c);
  return n;
}

// The free-hand form with the most samples: activity, level, and whether it is the small letter.
struct Form {
  std::string activity;
  int level = 1;
  bool small = false;
  size_t samples = 0;
};
Form mostSamples(const app::FileUtility& files) {
  Form best;
  for (const char* activity : {"123_trace_game", "abc_trace_game"}) {
    auto table = app::tracing::StrokeTable::forActivity(files, activity);
    const bool letters = std::string(activity) == "abc_trace_game";
    for (int level = 1; level <= (letters ? 26 : 10); ++level)
      for (const char* id : letters ? std::vector<const char*>{"capitalLetterRough", "smallLetterRough"}
                                    : std::vector<const char*>{"numberRough"}) {
        size_t n = 0;
        for (const auto& s : table.rough("level_" + std::to_string(level), id).bezierPrms)
          n += app::tracing::roughSamples(s.points, s.increament).size();
        if (n > best.samples) best = {activity, level, std::string(id) == "smallLetterRough", n};
      }
  }
  return best;
}

}  // namespace

static void BM_TracingFreeHandBoardFrame(benchmark::State& state) {
  TracingApp a(state.range(0) == 1);
  Form form = mostSamples(*a.app->services().fileUtility);
  app::TracingActivity* screen = a.open(form.activity, form.level);
  if (!screen) {
    state.SkipWithError("no tracing screen");
    return;
  }
  a.traceThorough(screen);
  if (form.small) {  // the capital's free-hand trace, then the small letter's dotted-line trace
    a.engine->runtime().advance(1900);
    if (auto* capital = dynamic_cast<RoughTrace*>(a.current(screen))) a.traceRough(*capital, false);
    a.engine->runtime().advance(2100);
    a.traceThorough(screen);
  }
  auto* r = dynamic_cast<RoughTrace*>(a.current(screen));
  if (!r) {
    state.SkipWithError("no free-hand trace");
    return;
  }
  a.engine->runtime().advance(1900);
  a.traceRough(*r, true);
  const int strokes = static_cast<int>(r->strokes().size());
  size_t points = 0;
  for (const auto& s : r->strokes())
    for (const auto& p : s.pieces) points += p->line->points().size();
  for (auto _ : state) a.frame();
  state.counters["samples"] = static_cast<double>(form.samples);
  state.counters["objects"] = static_cast<double>(objectsUnder(*r));
  state.counters["linePointsPerStroke"] = static_cast<double>(points) / strokes;
  state.SetLabel(form.activity + " level_" + std::to_string(form.level) + (form.small ? " small" : ""));
}
BENCHMARK(BM_TracingFreeHandBoardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The digit 8's dotted-line demonstration (two strokes, the first one demonstrating), started
// again, untimed, when it ends.
static void BM_TracingDottedDemonstrationFrame(benchmark::State& state) {
  TracingApp a(state.range(0) == 1);
  app::TracingActivity* screen = a.open("123_trace_game", 9);
  auto* t = screen ? dynamic_cast<ThoroughTrace*>(a.current(screen)) : nullptr;
  if (!t) {
    state.SkipWithError("no dotted-line trace");
    return;
  }
  auto& stroke = *t->strokes()[0];
  stroke.showHint();
  for (auto _ : state) {
    if (!stroke.animInProgress()) {
      state.PauseTiming();
      stroke.showHint();
      state.ResumeTiming();
    }
    a.frame();
  }
  state.counters["objects"] = static_cast<double>(objectsUnder(*t));
}
BENCHMARK(BM_TracingDottedDemonstrationFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
