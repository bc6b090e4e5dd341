// The kitchen with a dozen of its objects falling at once, lifted again every 1.5 s: the cost of a
// whole frame (drawn on the software or the offscreen OpenGL path, at 1460 x 720 with the view at
// the left end and at 1920 x 720 with the whole kitchen on screen), and of the physics step alone.
// Arguments of the frame: 0 software, 1 OpenGL; the window's width. The busiest frame also has the
// light on and every sprite object shown and playing (one that ends is started again, untimed),
// with the view at 0 the left end, 1 the middle, 2 the right end.

#include <benchmark/benchmark.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "bench/BenchApp.hpp"
#include "engine/display/Sprite.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/widgets/ScrollView.hpp"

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
  // The light on, every sprite object shown and playing.
  void playEverySprite() {
    if (auto* light = dynamic_cast<app::kitchen::OnOffButton*>(kitchen->registry().getParent("switch"))) {
      light->updateStatus();
      kitchen->onButtonPress(*light, light->isOn());
    }
    for (const auto& o : kitchen->registry().getObjects())
      if (auto* s = dynamic_cast<app::kitchen::SpriteAnimation*>(o.get())) {
        s->isVisible = true;
        s->play();
        sprites.push_back(s);
      }
  }
  void restartEndedSprites() {
    for (auto* s : sprites)
      if (!s->sprite().isPlaying()) {
        s->reset();
        s->play();
      }
  }
  bench::BenchApp a;
  app::KitchenScene* kitchen = nullptr;
  std::vector<app::kitchen::InteractiveObject*> falling;
  std::vector<app::kitchen::SpriteAnimation*> sprites;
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

static void BM_KitchenBusiestFrame(benchmark::State& state) {
  FallingKitchen k(state.range(0) == 1, static_cast<int>(state.range(1)));
  if (!k.kitchen || k.falling.size() < kFalling) {
    state.SkipWithError("no kitchen with a dozen movable objects");
    return;
  }
  k.playEverySprite();
  engine::ScrollView& view = k.kitchen->scrollView();
  const float range = view.scrollWidth() - view.width();
  const float at[] = {0, -range / 2, -range};
  view.setContentPosition(at[state.range(2)], std::nullopt);
  k.lift();
  k.a.frame();  // textures loaded once
  int frames = 0;
  for (auto _ : state) {
    k.a.frame();
    state.PauseTiming();
    k.restartEndedSprites();
    if (++frames % kFramesPerLift == 0) k.lift();
    state.ResumeTiming();
  }
  state.counters["falling"] = static_cast<double>(k.falling.size());
  state.counters["sprites"] = static_cast<double>(k.sprites.size());
  const char* where[] = {"left end", "middle", "right end"};
  state.SetLabel(std::string(state.range(0) == 1 ? "OpenGL " : "software ") + std::to_string(state.range(1)) +
                 "x720 " + where[state.range(2)] + ", every sprite playing, a dozen falling");
}
BENCHMARK(BM_KitchenBusiestFrame)
    ->ArgsProduct({{0, 1}, {1460}, {0, 1, 2}})
    ->Args({0, 1920, 0})
    ->Args({1, 1920, 0})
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
