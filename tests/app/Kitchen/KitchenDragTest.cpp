// The scene's drag of the kitchen's sprite objects (the shakers, the extinguisher's flame, a juice
// glass once the juicer lets it go), their collisions, and the touch lock that a release closes,
// in the live kitchen on the virtual clock with injected touches.

#include <gtest/gtest.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/input/Touch.hpp"
#include "support/AppHarness.hpp"
#include "tests/app/Kitchen/KitchenFixture.hpp"

using app::KitchenScene;
using app::kitchen::InteractiveObject;
using app::kitchen::KitchenObject;
using app::kitchen::SpriteAnimation;

namespace {

struct Kitchen : apptest::KitchenFixture {
  // Where a finger takes the object: its centre, or for a sprite the middle of what its frame
  // draws (the extinguisher stands at the left of its frame's box).
  engine::Point onScreen(const engine::DisplayObject& o) {
    if (auto* s = dynamic_cast<const SpriteAnimation*>(&o)) {
      const engine::Bounds b = s->drawnBounds();
      return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    return o.parent()->localToContent(o.x, o.y);
  }
  // Presses an object at its centre and carries it by (dx, dy) in four moves; `release` lets go.
  void press(const engine::DisplayObject& o) {
    from = onScreen(o);
    h.engine->touch().inject(engine::TouchEvent::Began, from.x, from.y);
    h.advance(34);
  }
  void moveBy(float dx, float dy) {
    for (int i = 1; i <= 4; ++i) {
      h.engine->touch().inject(engine::TouchEvent::Moved, from.x + dx * i / 4, from.y + dy * i / 4);
      h.advance(34);
    }
    to = {from.x + dx, from.y + dy};
  }
  void release() { h.engine->touch().inject(engine::TouchEvent::Ended, to.x, to.y); }
  void carry(const engine::DisplayObject& o, float dx, float dy) {
    press(o);
    moveBy(dx, dy);
    release();
  }
  // Carries an object so that its position ends at (x, y) of its layer.
  void carryTo(const KitchenObject& o, float x, float y) { carry(o, x - o.x, y - o.y); }
  engine::Point from, to;
};

}  // namespace

TEST(KitchenDrag, TheMovableSpritesFollowTheFingerFallWhenLetGoAndGoHomeOverTheirPlace) {
  struct Case {
    const char* id;
    const char* home;  // where a release puts it back
  } cases[] = {
      {"saltDropAnim", "marbleShelf1"}, {"pepperDropAnim", "marbleShelf1"}, {"fireAnim", "fireExtinguisher"}};
  for (const Case& c : cases) {
    Kitchen k;
    SpriteAnimation* s = k.sprite(c.id);
    ASSERT_NE(s, nullptr) << c.id;
    EXPECT_TRUE(s->dragEnabled()) << c.id;
    const float x0 = s->x, y0 = s->y;
    k.press(*s);
    k.moveBy(-120, -60);
    EXPECT_FLOAT_EQ(s->x, x0 - 120) << c.id;
    EXPECT_FLOAT_EQ(s->y, y0 - 60) << c.id;
    EXPECT_FALSE(s->body->enabled()) << c.id << ": no body while held";
    k.release();
    EXPECT_FALSE(k.scene()->touchAllowed) << c.id << ": locked while it falls";
    EXPECT_TRUE(s->body->enabled()) << c.id;
    k.h.advance(2500);
    EXPECT_TRUE(k.scene()->touchAllowed) << c.id << ": open again once it landed";
    EXPECT_GT(s->y, y0 - 60 + 10) << c.id << ": it fell from where it was let go";
    EXPECT_FALSE(s->isFocus) << c.id;

    // Let go over its place, it is home at once and nothing locks.
    KitchenObject* home = k.object(c.home);
    k.carryTo(*s, home->x, home->y - 2);
    EXPECT_TRUE(k.scene()->touchAllowed) << c.id;
    EXPECT_FLOAT_EQ(s->x, s->initX) << c.id;
    EXPECT_FLOAT_EQ(s->y, s->initY) << c.id;
    EXPECT_FALSE(s->body->enabled()) << c.id;
    EXPECT_FLOAT_EQ(s->xScale, SpriteAnimation::kScale) << c.id;
  }
}

TEST(KitchenDrag, TheFlamePlaysOnlyWhileHeld) {
  Kitchen k;
  SpriteAnimation* fire = k.sprite("fireAnim");
  ASSERT_NE(fire, nullptr);
  EXPECT_FALSE(fire->sprite().isPlaying());
  k.press(*fire);
  k.moveBy(-40, 0);
  EXPECT_TRUE(fire->sprite().isPlaying());
  k.release();
  EXPECT_FALSE(fire->sprite().isPlaying());
  EXPECT_EQ(fire->sprite().frame(), 1);
}

TEST(KitchenDrag, ASpriteThatIsNotMovableStaysWhereItIsAndTheTouchIsNotTaken) {
  Kitchen k;
  for (const char* id : {"mixer"}) {
    SpriteAnimation* s = k.sprite(id);
    ASSERT_NE(s, nullptr) << id;
    const float x0 = s->x, y0 = s->y;
    k.carry(*s, -80, -40);
    EXPECT_FLOAT_EQ(s->x, x0) << id;
    EXPECT_FLOAT_EQ(s->y, y0) << id;
    EXPECT_TRUE(k.scene()->touchAllowed) << id;
  }
}

TEST(KitchenDrag, WhileTheLockIsClosedASpriteIsNotPickedUp) {
  Kitchen k;
  KitchenObject* knife = k.object("knife");
  SpriteAnimation* salt = k.sprite("saltDropAnim");
  k.carry(*knife, -200, 100);  // falls, the kitchen locked
  ASSERT_FALSE(k.scene()->touchAllowed);
  const float x0 = salt->x;
  k.press(*salt);
  k.moveBy(-60, 0);
  k.release();
  EXPECT_FLOAT_EQ(salt->x, x0);
  EXPECT_FALSE(salt->isFocus);
}

TEST(KitchenDrag, AShakerThrownIntoTheDustbinComesHome4sLater) {
  Kitchen k;
  SpriteAnimation* salt = k.sprite("saltDropAnim");
  k.carryTo(*salt, 269, 340);
  k.h.advance(1500);
  EXPECT_TRUE(salt->isPuttedIntoDusbin);
  EXPECT_NEAR(salt->xScale, 0.001f, 1e-4);
  EXPECT_TRUE(k.scene()->touchAllowed);
  k.h.advance(3000);
  EXPECT_TRUE(salt->isPuttedIntoDusbin);  // 4 s, not the picture objects' 5
  k.h.advance(1000);
  EXPECT_FALSE(salt->isPuttedIntoDusbin);
  EXPECT_FLOAT_EQ(salt->x, salt->initX);
  EXPECT_FLOAT_EQ(salt->y, salt->initY);
  EXPECT_FLOAT_EQ(salt->xScale, SpriteAnimation::kScale);
  EXPECT_FALSE(salt->body->enabled());  // the forced put-back leaves it resting on its shelf
  EXPECT_TRUE(salt->_isPlacedOnActualPlace);
}

// The lock that a release closes opens at the first contact; when the falling body is switched
// off before it touches anything, no contact will ever come, and the lock opens on the next frame.
TEST(KitchenDrag, TheLockOpensWhenTheFallingBodyIsSwitchedOffBeforeAnyContact) {
  struct Case {
    const char* how;
    void (*switchOff)(KitchenObject&);
  } cases[] = {
      {"hidden", [](KitchenObject& o) { o.setVisible(false); }},
      {"frozen", [](KitchenObject& o) { o.body->setEnabled(false); }},
      {"put back",
       [](KitchenObject& o) {
         o.putBack();
         o.body->setEnabled(false);
       }},
  };
  for (const Case& c : cases) {
    Kitchen k;
    KitchenObject* knife = k.object("knife");
    k.carry(*knife, -200, -20);
    ASSERT_FALSE(k.scene()->touchAllowed) << c.how;
    c.switchOff(*knife);
    k.h.advance(40);
    EXPECT_TRUE(k.scene()->touchAllowed) << c.how;
    EXPECT_FALSE(knife->canListenForDisabledActions) << c.how;
  }
}

// Should no contact be reported for a let-go object (it lay where it stops), the lock still opens
// once its body has come to rest, and the carry freeze is released as after a contact.
TEST(KitchenDrag, TheLockOpensWhenTheFallingBodyComesToRestWithoutAReportedContact) {
  Kitchen k;
  KitchenObject* knife = k.object("knife");
  knife->body->onContact = nullptr;  // no contact reaches the scene
  k.carry(*knife, -200, -20);
  ASSERT_FALSE(k.scene()->touchAllowed);
  k.h.advance(300);
  EXPECT_FALSE(k.scene()->touchAllowed);  // still falling
  k.h.advance(4000);
  EXPECT_FALSE(knife->body->awake());
  EXPECT_TRUE(k.scene()->touchAllowed);
  EXPECT_FALSE(knife->canListenForDisabledActions);
}

TEST(KitchenDrag, ADanglingReferenceIsSaidOnceAndSkipped) {
  Kitchen k;
  KitchenObject* knife = k.object("knife");
  testing::internal::CaptureStderr();
  EXPECT_EQ(k.scene()->reference(*knife, "nowhere", "touchEndParentIds"), nullptr);
  EXPECT_EQ(k.scene()->reference(*knife, "nowhere", "touchEndParentIds"), nullptr);
  EXPECT_EQ(k.scene()->reference(*knife, "hanger", "touchEndParentIds"), k.object("hanger"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kitchen: knife's touchEndParentIds 'nowhere' names no object; skipped\n");
}
