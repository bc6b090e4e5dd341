// The kitchen with a dozen of its objects falling at once, lifted again every 1.5 s: the cost of a
// whole frame (drawn on the software or the offscreen OpenGL path, at 1460 x 720 with the view at
// the left end and at 1920 x 720 with the whole kitchen on screen), and of the physics step alone.
// Arguments of the frame: 0 software, 1 OpenGL; the window's width.

#include <benchmark/benchmark.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "bench/BenchApp.hpp"
#include "engine/physics/Physics.hpp"

namespace {

constexpr int kFalling = 12;
constexpr int kFramesPerLift = 45;

struct FallingKitchen {
  explicit FallingKitchen(bool gpu, int width)
      : a({.folder = "pimbolo-bench-kitchen-falling",
           .gpu = gpu,
           .width = width,
           .height = 720,
           .fresh = true}) {
    if (!a.openFromMenu("kitchen_game")) return;
    a.engine->runtime().advance(1500);
    kitchen = dynamic_cast<app::KitchenScene*>(a.engine->scenes().getScene(app::KitchenScene::kName));
    if (!kitchen) return;
    for (const auto& o : kitchen->registry().getObjects()) {
      auto* i = dynamic_cast<app::kitchen::InteractiveObject*>(o.get());
      if (!i || i->isSticker() || !i->body || !i->isVisible) continue;
      falling.push_back(i);
      if (falling.size() == kFalling) break;
    }
  }
  // Every falling object back up under the ceiling, spread along the kitchen, let go.
  void lift() {
    for (size_t n = 0; n < falling.size(); ++n) {
      auto* o = falling[n];
      o->setPosition(150 + static_cast<float>(n) * 120, 60);
      o->rotation = 0;
      o->body->setEnabled(true);
    }
  }
  bench::BenchApp a;
  app::KitchenScene* kitchen = nullptr;
  std::vector<app::kitchen::InteractiveObject*> falling;
};

}  // namespace

static void BM_KitchenFallingFrame(benchmark::State& state) {
  FallingKitchen k(state.range(0) == 1, static_cast<int>(state.range(1)));
  if (!k.kitchen || k.falling.size() < kFalling) {
    state.SkipWithError("no kitchen with a dozen movable objects");
    return;
  }
  k.lift();
  k.a.frame();  // textures loaded once
  int frames = 0;
  for (auto _ : state) {
    k.a.frame();
    if (++frames % kFramesPerLift == 0) {
      state.PauseTiming();
      k.lift();
      state.ResumeTiming();
    }
  }
  state.counters["falling"] = static_cast<double>(k.falling.size());
  state.SetLabel(std::string(state.range(0) == 1 ? "OpenGL " : "software ") + std::to_string(state.range(1)) +
                 "x720, a dozen falling");
}
BENCHMARK(BM_KitchenFallingFrame)
    ->Args({0, 1460})
    ->Args({1, 1460})
    ->Args({0, 1920})
    ->Args({1, 1920})
    ->Unit(benchmark::kMillisecond);

static void BM_KitchenPhysicsStep(benchmark::State& state) {
  FallingKitchen k(false, 1460);
  if (!k.kitchen || k.falling.size() < kFalling) {
    state.SkipWithError("no kitchen with a dozen movable objects");
    return;
  }
  k.kitchen->world().stop();  // stepped here alone
  k.lift();
  int steps = 0;
  for (auto _ : state) {
    k.kitchen->world().step();
    if (++steps % kFramesPerLift == 0) {
      state.PauseTiming();
      k.lift();
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(k.kitchen->world().bodyCount());
  state.SetLabel("the world's step with a dozen falling");
}
BENCHMARK(BM_KitchenPhysicsStep)->Unit(benchmark::kMicrosecond);
