// The car wash at 1460 x 720 in headless mode: the cost of a frame while rinsing (the shower held
// with all 550 drops of its rain falling, all 800 bubbles fading and the 100 water drops shown)
// and while soaping (the brush held and moved every frame, each move testing the 800 bubbles);
// and the cost of one move under the soap, rinse and dry rules alone. The rinsing benchmark also
// reports the live transitions under the car wash while it runs; a frame of the screen at rest
// gives the cost that drawing it costs anyway.
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include "app/scene/Numbers/CarWashAdventure.hpp"
#include "app/sceneWidgets/CarWash/CarWashController.hpp"
#include "bench/BenchApp.hpp"
#include "engine/input/Touch.hpp"

namespace {

constexpr const char* kId = "car_wash_game";
constexpr const char* kScene = "scene.Numbers.CarWashAdventure";

template <class F>
bool runUntil(bench::BenchApp& a, F cond, engine::Ms maxMs = 60000) {
  for (engine::Ms t = 0; t < maxMs; t += 33) {
    if (cond()) return true;
    a.engine->runtime().advance(33);
  }
  return cond();
}

struct Wash {
  bench::BenchApp& a;
  app::CarWashController* c = nullptr;
  const app::Geometry& g() { return a.app->services().geometry; }
  void touch(engine::TouchEvent::Phase p, float x, float y) {
    a.engine->touch().inject(p, x + g()._w, y + g()._h);
  }
  // Opens the car wash from the menu and waits for the brush.
  bool open() {
    if (!a.openFromMenu(kId)) return false;
    a.engine->runtime().advance(600);
    auto* s = dynamic_cast<app::CarWashAdventure*>(a.engine->scenes().getScene(kScene));
    if (!s) return false;
    c = s->wash().get();
    return runUntil(a, [&] { return c->brush()->gateOpen(); });
  }
  bool soapAll() {
    touch(engine::TouchEvent::Began, c->brush()->x, c->brush()->y);
    for (int pass = 0; pass < 40 && !c->isAllSurfSpwan(); ++pass)
      for (float x = -265; x <= 265; x += 10) touch(engine::TouchEvent::Moved, x, 140);
    touch(engine::TouchEvent::Ended, 0, 140);
    return c->isAllSurfSpwan() && runUntil(a, [&] { return c->shower()->gateOpen(); });
  }
};

// A fresh app at 1460 x 720 on the renderer that the argument names.
bench::BenchAppDef washApp(const benchmark::State& state) {
  return {.folder = "pimbolo-bench-carwash",
          .gpu = state.range(0) == 1,
          .width = 1460,
          .height = 720,
          .fresh = true};
}

}  // namespace

static void BM_CarWashRinsingFrame(benchmark::State& state) {
  bench::BenchApp a(washApp(state));
  Wash w{a};
  if (!w.open() || !w.soapAll()) {
    state.SkipWithError("the car wash did not reach its rinse");
    return;
  }
  auto& bubbles = w.c->van()->sendSurfBubbles();
  std::vector<float> restY;
  for (auto& b : bubbles) restY.push_back(b.picture->y);
  // Held long enough for the last of the 550 drops to have begun falling.
  w.touch(engine::TouchEvent::Began, 0, -30);
  a.engine->runtime().advance(9000);
  // Every bubble set back and rinsed in one sweep of moves under the held shower: 800 fades.
  auto rinseAll = [&] {
    for (size_t i = 0; i < bubbles.size(); ++i) {
      bubbles[i].isHided = bubbles[i].isMovedDown = false;
      bubbles[i].picture->alpha = 1;
      bubbles[i].picture->y = restY[i];
    }
    for (float y = -110; y <= 215; y += 60)
      for (float x = -340; x <= 340; x += 60) w.touch(engine::TouchEvent::Moved, x, y);
  };
  rinseAll();
  engine::Ms since = 0;
  size_t transitions = 0, frames = 0;
  for (auto _ : state) {
    if (since >= 1400) {
      state.PauseTiming();
      rinseAll();
      since = 0;
      state.ResumeTiming();
    }
    a.frame();
    since += 33;
    if (since % 330 == 0) {  // sampled every tenth frame, outside the timing
      state.PauseTiming();
      transitions += a.engine->runtime().liveCountsUnder(*w.c).transitions;
      ++frames;
      state.ResumeTiming();
    }
  }
  state.counters["rain_falling"] = static_cast<double>(w.c->shower()->rainFalling());
  state.counters["live_transitions"] =
      frames ? static_cast<double>(transitions) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_CarWashRinsingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_CarWashSoapingFrame(benchmark::State& state) {
  bench::BenchApp a(washApp(state));
  Wash w{a};
  if (!w.open()) {
    state.SkipWithError("the car wash did not reach its brush");
    return;
  }
  w.touch(engine::TouchEvent::Began, 0, 140);
  float x = -265, dx = 9;
  for (auto _ : state) {
    w.touch(engine::TouchEvent::Moved, x, 140);
    x += dx;
    if (x > 265 || x < -265) dx = -dx;
    a.frame();
  }
}
BENCHMARK(BM_CarWashSoapingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For comparison, the same screen at rest: the muddy van under the brush, nothing held.
static void BM_CarWashStillFrame(benchmark::State& state) {
  bench::BenchApp a(washApp(state));
  Wash w{a};
  if (!w.open()) {
    state.SkipWithError("the car wash did not reach its brush");
    return;
  }
  for (auto _ : state) a.frame();
}
BENCHMARK(BM_CarWashStillFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One move under each rule, with nothing drawn: 0 soap (800 bubbles), 1 rinse (800 bubbles),
// 2 dry (100 drops). Every bubble or drop is tested whether or not it is done.
static void BM_CarWashOneMove(benchmark::State& state) {
  bench::BenchApp a({.folder = "pimbolo-bench-carwash", .width = 1460, .height = 720, .fresh = true});
  Wash w{a};
  if (!w.open()) {
    state.SkipWithError("the car wash did not reach its brush");
    return;
  }
  app::Van& van = *w.c->van();
  const int rule = static_cast<int>(state.range(0));
  float x = -265;
  for (auto _ : state) {
    if (rule == 0) van.spawnSurfBubbles(x, 140);
    if (rule == 1) van.hideSurfBubbles(x, 40);
    if (rule == 2) van.hideWaterDrop(x, 60, 270, 227);
    x = x > 265 ? -265 : x + 9;
  }
}
BENCHMARK(BM_CarWashOneMove)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
