// A seeded soak of the live kitchen on the virtual clock: thousands of drags and drops of every
// movable object to random points, with doors, buttons and the juicer pressed in between. After
// each drop settles the lock is open again within a bounded time and every switched-on body lies
// inside the room; at the end everything swallowed has come back.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/Kitchen/KitchenDrops.hpp"
#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "engine/input/Touch.hpp"
#include "engine/physics/Physics.hpp"
#include "support/AppHarness.hpp"

using app::KitchenScene;
using app::kitchen::InteractiveObject;
using app::kitchen::KitchenObject;

using kitchentest::takeable;

TEST(KitchenSoak, SeededDragsAndDropsNeverLoseABodyOrLeaveTheKitchenLocked) {
  apptest::Harness h;
  h.toMenu();
  ASSERT_TRUE(h.tap("kitchen_game"));
  ASSERT_TRUE(h.advanceUntilScene(KitchenScene::kName));
  auto* scene = dynamic_cast<KitchenScene*>(h.scenes().getScene(KitchenScene::kName));
  std::mt19937 rng(20261227);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const char* presses[] = {"refregratorDoor", "switch", "panBurner", "kattleBurner", "juicer", "sink"};
  auto& touch = h.engine->touch();

  std::string last;
  for (int round = 0; round < 2000; ++round) {
    ASSERT_EQ(h.scenes().currentSceneName(), KitchenScene::kName) << "round " << round << ", after " << last;
    if (round % 7 == 3) {
      h.tap(presses[rng() % std::size(presses)]);

      continue;
    }
    std::vector<KitchenObject*> movable;
    for (const auto& o : scene->registry().getObjects())
      if (takeable(*o)) movable.push_back(o.get());
    ASSERT_FALSE(movable.empty());
    KitchenObject* o = movable[rng() % movable.size()];
    const engine::Point from = kitchentest::grabPoint(*o);
    // Something lying under the home button is left where it is: the finger would go home.
    if (engine::DisplayObject* home = h.find("home"); home && home->contentBounds().contains(from.x, from.y))
      continue;
    // Anywhere a finger can reach: on the screen.
    const engine::Point to =
        kitchentest::dropPoint(from, uniform, h.engine->contentWidth(), h.engine->contentHeight());
    kitchentest::dragInFiveMoves(
        touch, [&](engine::Ms ms) { h.advance(ms); }, from, to);
    last = o->id + " from " + std::to_string(from.x) + "," + std::to_string(from.y) + " to " +
           std::to_string(to.x) + "," + std::to_string(to.y);

    // The lock opens again within 4 s of any drop.
    int waited = 0;
    while (!scene->touchAllowed && waited < 4000) {
      h.advance(100);
      waited += 100;
    }
    ASSERT_TRUE(scene->touchAllowed) << "round " << round << ": still locked 4 s after dropping " << o->id;
    h.advance(300);
    for (const auto& b : scene->registry().getObjects()) {
      if (!b->body || !b->body->enabled() || b->body->type() != engine::physics::BodyType::Dynamic) continue;
      const engine::Point p = b->body->position();
      EXPECT_TRUE(p.x > 0 && p.x < KitchenScene::kKitchenWidth && p.y > 0 &&
                  p.y < KitchenScene::kKitchenHeight)
          << "round " << round << ": " << b->id << " at " << p.x << "," << p.y;
    }
  }
  // Everything thrown away or broken comes back within its delay.
  h.advance(5500);
  for (const auto& o : scene->registry().getObjects()) {
    EXPECT_FALSE(o->isPuttedIntoDusbin) << o->id;
    if (auto* i = dynamic_cast<InteractiveObject*>(o.get())) {
      EXPECT_FALSE(i->isBroken()) << o->id;
    }
  }
}
