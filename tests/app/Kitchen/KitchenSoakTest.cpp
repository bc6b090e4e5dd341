// A seeded soak of the live kitchen on the virtual clock: thousands of drags and drops of every
// movable object to random points, with doors, buttons and the juicer pressed in between. After
// each drop settles the lock is open again within a bounded time and every switched-on body lies
// inside the room; at the end everything swallowed has come back.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/input/Touch.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"

using app::KitchenScene;
using app::kitchen::InteractiveObject;
using app::kitchen::KitchenObject;
using app::kitchen::SpriteAnimation;

namespace {

// What a finger can take now: a shown picture object that takes touches, or a sprite whose drag
// is on, neither of them away in the dustbin.
bool takeable(const KitchenObject& o) {
  if (!o.isVisible || o.isPuttedIntoDusbin || o.xScale < 0.01f) return false;
  if (auto* i = dynamic_cast<const InteractiveObject*>(&o)) return i->enabled && !i->isSticker();
  if (auto* s = dynamic_cast<const SpriteAnimation*>(&o)) return s->dragEnabled();
  return false;
}

}  // namespace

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
    engine::scrollIntoView(*o);
    engine::Point from = o->parent()->localToContent(o->x, o->y);
    if (auto* s = dynamic_cast<SpriteAnimation*>(o)) {
      const engine::Bounds b = s->drawnBounds();
      from = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    // Something lying under the home button is left where it is: the finger would go home.
    if (engine::DisplayObject* home = h.find("home"); home && home->contentBounds().contains(from.x, from.y))
      continue;
    // Anywhere a finger can reach: on the screen.
    const float w = h.engine->contentWidth(), hh = h.engine->contentHeight();
    const engine::Point to{std::clamp(from.x + uniform(-500, 500), 2.0f, w - 2),
                           std::clamp(from.y + uniform(-300, 300), 2.0f, hh - 2)};
    touch.inject(engine::TouchEvent::Began, from.x, from.y);
    h.advance(34);
    for (int i = 1; i <= 5; ++i) {
      touch.inject(engine::TouchEvent::Moved, from.x + (to.x - from.x) * i / 5,
                   from.y + (to.y - from.y) * i / 5);
      h.advance(34);
    }
    touch.inject(engine::TouchEvent::Ended, to.x, to.y);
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
