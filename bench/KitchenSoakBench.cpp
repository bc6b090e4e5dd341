// A long seeded soak of the live kitchen on the virtual clock, as a timed run rather than a
// figure per frame: twenty thousand drags and drops of whatever a finger can take, to random
// points on the screen, with the fridge door, the light, the burners, the juicer and the sink
// pressed in between. It counts the drops, the bowls broken, the trips into the dustbin, the
// longest time the kitchen stayed locked after a drop, the switched-on bodies ever found outside
// the room, and what had not come back 5.5 s after the last drop (both of those should be 0).
// Run alone: pimbolo_bench --benchmark_filter=KitchenSoak

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "bench/BenchApp.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/input/Touch.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/widgets/ScrollView.hpp"

using app::KitchenScene;
using app::kitchen::InteractiveObject;
using app::kitchen::KitchenObject;
using app::kitchen::SpriteAnimation;

namespace {

constexpr int kRounds = 20000;

bool takeable(const KitchenObject& o) {
  if (!o.isVisible || o.isPuttedIntoDusbin || o.xScale < 0.01f) return false;
  if (auto* i = dynamic_cast<const InteractiveObject*>(&o)) return i->enabled && !i->isSticker();
  if (auto* s = dynamic_cast<const SpriteAnimation*>(&o)) return s->dragEnabled();
  return false;
}

}  // namespace

static void BM_KitchenSoak(benchmark::State& state) {
  for (auto _ : state) {
    bench::BenchApp a({.folder = "pimbolo-bench-kitchen-soak", .fresh = true});
    engine::Engine& e = *a.engine;
    engine::Runtime& rt = e.runtime();
    if (!a.openFromMenu("kitchen_game")) {
      state.SkipWithError("no kitchen on the menu");
      return;
    }
    rt.advance(1500);
    auto* scene = dynamic_cast<KitchenScene*>(e.scenes().getScene(KitchenScene::kName));
    if (!scene) {
      state.SkipWithError("no kitchen scene");
      return;
    }
    std::mt19937 rng(static_cast<unsigned>(state.range(0)));
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const char* presses[] = {"refregratorDoor", "switch", "panBurner", "kattleBurner", "juicer", "sink"};
    auto& touch = e.touch();
    std::map<const KitchenObject*, bool> wasBroken, wasBinned;
    double drops = 0, pressed = 0, breaks = 0, binned = 0, outside = 0, maxLockMs = 0, left = 0;
    auto tally = [&] {
      for (const auto& o : scene->registry().getObjects()) {
        const bool inBin = o->isPuttedIntoDusbin;
        if (inBin && !wasBinned[o.get()]) ++binned;
        wasBinned[o.get()] = inBin;
        if (auto* i = dynamic_cast<InteractiveObject*>(o.get())) {
          const bool broken = i->isBroken();
          if (broken && !wasBroken[o.get()]) ++breaks;
          wasBroken[o.get()] = broken;
        }
      }
    };
    for (int round = 0; round < kRounds; ++round) {
      if (e.scenes().currentSceneName() != KitchenScene::kName) {
        state.SkipWithError(("the kitchen was left in round " + std::to_string(round)).c_str());
        return;
      }
      if (round % 7 == 3) {
        engine::tapById(e, presses[rng() % std::size(presses)]);
        ++pressed;
        continue;
      }
      std::vector<KitchenObject*> movable;
      for (const auto& o : scene->registry().getObjects())
        if (takeable(*o)) movable.push_back(o.get());
      if (movable.empty()) {
        rt.advance(500);
        continue;
      }
      KitchenObject* o = movable[rng() % movable.size()];
      engine::scrollIntoView(*o);
      engine::Point from = o->parent()->localToContent(o->x, o->y);
      if (auto* s = dynamic_cast<SpriteAnimation*>(o)) {
        const engine::Bounds b = s->drawnBounds();
        from = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
      }
      // Under the home button the finger would leave the kitchen.
      if (engine::DisplayObject* home = engine::findShownById(e.stage(), "home");
          home && home->contentBounds().contains(from.x, from.y))
        continue;
      const float w = e.contentWidth(), hh = e.contentHeight();
      const engine::Point to{std::clamp(from.x + uniform(-500, 500), 2.0f, w - 2),
                             std::clamp(from.y + uniform(-300, 300), 2.0f, hh - 2)};
      touch.inject(engine::TouchEvent::Began, from.x, from.y);
      rt.advance(34);
      for (int i = 1; i <= 5; ++i) {
        touch.inject(engine::TouchEvent::Moved, from.x + (to.x - from.x) * i / 5,
                     from.y + (to.y - from.y) * i / 5);
        rt.advance(34);
      }
      touch.inject(engine::TouchEvent::Ended, to.x, to.y);
      ++drops;
      int waited = 0;
      while (!scene->touchAllowed && waited < 10000) {
        rt.advance(50);
        waited += 50;
      }
      maxLockMs = std::max(maxLockMs, static_cast<double>(waited));
      rt.advance(300);
      tally();
      for (const auto& b : scene->registry().getObjects()) {
        if (!b->body || !b->body->enabled() || b->body->type() != engine::physics::BodyType::Dynamic)
          continue;
        const engine::Point p = b->body->position();
        if (!(p.x > 0 && p.x < KitchenScene::kKitchenWidth && p.y > 0 && p.y < KitchenScene::kKitchenHeight))
          ++outside;
      }
    }
    rt.advance(5500);
    for (const auto& o : scene->registry().getObjects()) {
      auto* i = dynamic_cast<InteractiveObject*>(o.get());
      if (o->isPuttedIntoDusbin || (i && i->isBroken())) ++left;
    }
    state.counters["drops"] = drops;
    state.counters["presses"] = pressed;
    state.counters["breaks"] = breaks;
    state.counters["dustbinTrips"] = binned;
    state.counters["maxLockMs"] = maxLockMs;
    state.counters["outsideRoom"] = outside;
    state.counters["notBack"] = left;
    state.counters["virtualMin"] = static_cast<double>(rt.now()) / 60000.0;
  }
  state.SetLabel("seed " + std::to_string(state.range(0)));
}
BENCHMARK(BM_KitchenSoak)->Arg(20261227)->Arg(7)->Iterations(1)->Unit(benchmark::kSecond);
