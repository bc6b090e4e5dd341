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

#include "app/Kitchen/KitchenDrops.hpp"
#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "bench/BenchApp.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/input/Touch.hpp"
#include "engine/physics/Physics.hpp"

using app::KitchenScene;
using app::kitchen::InteractiveObject;
using app::kitchen::KitchenObject;

namespace {

constexpr int kRounds = 20000;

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
        if (kitchentest::takeable(*o)) movable.push_back(o.get());
      if (movable.empty()) {
        rt.advance(500);
        continue;
      }
      KitchenObject* o = movable[rng() % movable.size()];
      const engine::Point from = kitchentest::grabPoint(*o);
      // Under the home button the finger would leave the kitchen.
      if (engine::DisplayObject* home = engine::findShownById(e.stage(), "home");
          home && home->contentBounds().contains(from.x, from.y))
        continue;
      const engine::Point to = kitchentest::dropPoint(from, uniform, e.contentWidth(), e.contentHeight());
      kitchentest::dragInFiveMoves(
          touch, [&](engine::Ms ms) { rt.advance(ms); }, from, to);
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
