// The kitchen's picture objects on their own, in the live kitchen on the virtual clock: the
// pick-up tilt, the flight into the dustbin and the one return 5 s after the last start, breaking
// and coming back whole, the drawing papers' zoom and drawing, and nothing left to fire after hide.

#include <gtest/gtest.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/display/Image.hpp"
#include "engine/input/Touch.hpp"
#include "support/AppHarness.hpp"

using app::KitchenScene;
using app::kitchen::InteractiveObject;

namespace {

struct Kitchen {
  Kitchen() {
    h.toMenu();
    EXPECT_TRUE(h.tap("kitchen_game"));
    EXPECT_TRUE(h.advanceUntilScene(KitchenScene::kName));
  }
  KitchenScene* scene() { return dynamic_cast<KitchenScene*>(h.scenes().getScene(KitchenScene::kName)); }
  InteractiveObject* object(const std::string& id) {
    return dynamic_cast<InteractiveObject*>(scene()->registry().getParent(id));
  }
  apptest::Harness h;
};

}  // namespace

TEST(KitchenInteractive, PickingUpTiltsByFinalRotationAndBringsBackFullSize) {
  Kitchen k;
  struct Case {
    const char* id;
    float tilt;
  } cases[] = {{"knife", 90}, {"bowleBlue", 0}, {"apple", 0}, {"pencil2", 90}};
  for (const Case& c : cases) {
    InteractiveObject* o = k.object(c.id);
    ASSERT_NE(o, nullptr) << c.id;
    o->xScale = o->yScale = 0.001f;  // as the dustbin leaves it
    o->pickUp();
    k.h.advance(75);
    if (c.tilt != 0) {
      EXPECT_GT(o->rotation, 10) << c.id << ": tilting over 150 ms";
    }
    k.h.advance(120);
    EXPECT_FLOAT_EQ(o->rotation, o->initRotation + c.tilt) << c.id;
    EXPECT_FLOAT_EQ(o->xScale, 1) << c.id;
  }
}

TEST(KitchenInteractive, TheDustbinTakesAnObjectAndReturnsItOnce5sAfterTheLastStart) {
  Kitchen k;
  InteractiveObject* bowl = k.object("bowlePink");
  auto* filling =
      dynamic_cast<app::kitchen::SpriteAnimation*>(k.scene()->registry().getParent("fillingBowl02"));
  ASSERT_TRUE(bowl && filling);
  int returns = 0;
  bowl->onReturned = [&] { ++returns; };
  bowl->setPosition(600, 500);
  bowl->rotation = 30;
  bowl->putIntoDustbin();
  k.h.advance(200);
  EXPECT_FLOAT_EQ(bowl->x, InteractiveObject::kDustbinX);
  EXPECT_FLOAT_EQ(bowl->y, InteractiveObject::kDustbinY);
  EXPECT_NEAR(bowl->xScale, 0.001f, 1e-5);
  EXPECT_FLOAT_EQ(bowl->rotation, bowl->initRotation);
  EXPECT_NEAR(filling->xScale, 0.001f, 1e-5);  // what rides on it goes along
  k.h.advance(2800);
  bowl->startPutBackTimer();  // a new start (the soup, the juicer) replaces the pending return
  k.h.advance(4900);
  EXPECT_EQ(returns, 0);
  EXPECT_NEAR(bowl->xScale, 0.001f, 1e-5);
  k.h.advance(200);
  EXPECT_EQ(returns, 1);
  EXPECT_FLOAT_EQ(bowl->x, bowl->initX);
  EXPECT_NEAR(bowl->y, bowl->initY, 2);  // shown again, its body on: it settles on the shelf
  EXPECT_FLOAT_EQ(bowl->xScale, 1);
  EXPECT_TRUE(bowl->isVisible);
  EXPECT_TRUE(bowl->body->enabled());
  k.h.advance(200);
  EXPECT_FLOAT_EQ(bowl->image()->alpha, 1);  // faded in again
  k.h.advance(10000);
  EXPECT_EQ(returns, 1);
}

TEST(KitchenInteractive, ABrokenBowlIsWholeAgain5sLaterAndAnUnbreakableObjectOnlySaysSo) {
  Kitchen k;
  InteractiveObject* bowl = k.object("bowleBlue");
  bowl->broken();
  EXPECT_TRUE(bowl->isBroken());
  EXPECT_FALSE(bowl->image()->isVisible);
  EXPECT_FALSE(bowl->enabled);
  k.h.advance(5100);
  EXPECT_FALSE(bowl->isBroken());
  EXPECT_TRUE(bowl->image()->isVisible);
  EXPECT_TRUE(bowl->enabled);

  InteractiveObject* knife = k.object("knife");
  testing::internal::CaptureStderr();
  knife->broken();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Broken image not found for knife\n");
  EXPECT_TRUE(knife->image()->isVisible);
  EXPECT_TRUE(knife->enabled);
}

TEST(KitchenInteractive, APaperZoomsWithItsDrawingAndStaysLargeOnAWallSpot) {
  Kitchen k;
  InteractiveObject* paper = k.object("drawing_paper2");
  ASSERT_NE(paper, nullptr);
  paper->playZoomedImage();
  EXPECT_TRUE(paper->zoomImage()->isVisible);
  EXPECT_FALSE(paper->image()->isVisible);
  EXPECT_FLOAT_EQ(paper->drawingImage()->xScale, InteractiveObject::kZoomedDrawingScale);
  paper->playHideZoomedImage();
  EXPECT_FALSE(paper->zoomImage()->isVisible);
  EXPECT_FLOAT_EQ(paper->drawingImage()->xScale, 1);
  // Laid on a wall spot it keeps the large picture.
  paper->playZoomedImage();
  paper->placeOnNewPosition(1120, 120, k.scene()->registry().getParent("wall_painted2"));
  paper->playHideZoomedImage();
  EXPECT_TRUE(paper->zoomImage()->isVisible);
  EXPECT_FLOAT_EQ(paper->x, 1120);
  // The drawing fades in over 200 ms; a second start replaces the first and still ends at 1.
  paper->startDrawing();
  k.h.advance(100);
  EXPECT_GT(paper->drawingImage()->alpha, 0.2f);
  paper->startDrawing();
  k.h.advance(250);
  EXPECT_FLOAT_EQ(paper->drawingImage()->alpha, 1);
}

TEST(KitchenInteractive, LeavingWithAReturnPendingLeavesNothingToFire) {
  Kitchen k;
  int returns = 0;
  for (const char* id : {"knife", "pot", "apple"}) {
    InteractiveObject* o = k.object(id);
    o->onReturned = [&] { ++returns; };
    o->putIntoDustbin();
  }
  k.object("bowleBlue")->broken();
  k.object("drawing_paper1")->startDrawing();
  k.h.advance(1000);
  ASSERT_TRUE(k.h.tapAndSettle("home"));
  ASSERT_TRUE(k.h.advanceUntilScene("scene.MainScrollMenu"));
  k.h.advance(8000);
  EXPECT_EQ(returns, 0);
}

namespace {
engine::Point onScreen(const engine::DisplayObject& o) {
  return o.parent()->localToContent(o.x, o.y);
}
// Presses an object, carries it by (dx, dy) in a few moves and lets go.
void carry(apptest::Harness& h, const engine::DisplayObject& o, float dx, float dy) {
  const engine::Point p = onScreen(o);
  auto& touch = h.engine->touch();
  touch.inject(engine::TouchEvent::Began, p.x, p.y);
  h.advance(34);
  for (int i = 1; i <= 4; ++i) {
    touch.inject(engine::TouchEvent::Moved, p.x + dx * i / 4, p.y + dy * i / 4);
    h.advance(34);
  }
  touch.inject(engine::TouchEvent::Ended, p.x + dx, p.y + dy);
}
}  // namespace

TEST(KitchenInteractive, ALetGoObjectFallsAndLocksTheKitchenUntilItLands) {
  Kitchen k;
  InteractiveObject* knife = k.object("knife");
  auto* sink = dynamic_cast<app::kitchen::OnOffButton*>(k.scene()->registry().getParent("sink"));
  carry(k.h, *knife, -200, 150);
  EXPECT_FALSE(k.scene()->touchAllowed);
  EXPECT_TRUE(knife->body->enabled());
  EXPECT_FALSE(k.h.tap("sink") && sink->isOn());  // taken by nothing while it falls
  EXPECT_FALSE(sink->isOn());
  k.h.advance(2000);
  EXPECT_TRUE(k.scene()->touchAllowed);
  EXPECT_GT(knife->y, 500);  // on the floor
  EXPECT_TRUE(k.h.tap("sink"));
  EXPECT_TRUE(sink->isOn());
}

TEST(KitchenInteractive, LetGoOverItsHangerTheKnifeGoesHomeWithoutLocking) {
  Kitchen k;
  InteractiveObject* knife = k.object("knife");
  carry(k.h, *knife, 768 - knife->x, 230 - knife->y);
  EXPECT_TRUE(k.scene()->touchAllowed);
  EXPECT_FLOAT_EQ(knife->x, knife->initX);
  EXPECT_FLOAT_EQ(knife->y, knife->initY);
  EXPECT_FALSE(knife->body->enabled());
  k.h.advance(1000);
  EXPECT_FLOAT_EQ(knife->y, knife->initY);
}

TEST(KitchenInteractive, DroppedOnTheDustbinTheKnifeIsTakenAndComesHome5sLater) {
  Kitchen k;
  InteractiveObject* knife = k.object("knife");
  carry(k.h, *knife, 269 - knife->x, 330 - knife->y);
  k.h.advance(1500);
  EXPECT_TRUE(knife->isPuttedIntoDusbin);
  EXPECT_NEAR(knife->xScale, 0.001f, 1e-4);
  EXPECT_TRUE(k.scene()->touchAllowed);
  k.h.advance(5000);
  EXPECT_FALSE(knife->isPuttedIntoDusbin);
  EXPECT_FLOAT_EQ(knife->x, knife->initX);
  EXPECT_FLOAT_EQ(knife->y, knife->initY);
  EXPECT_FLOAT_EQ(knife->xScale, 1);
  EXPECT_FALSE(knife->body->enabled());  // the forced put-back leaves it resting on its hook
}

TEST(KitchenInteractive, ABowlDroppedFromHighBreaksAndAShortDropDoesNot) {
  Kitchen k;
  InteractiveObject* bowl = k.object("bowleBlue");
  float impulse = 0;
  auto keep = bowl->body->onImpact;
  bowl->body->onImpact = [&](const engine::physics::ImpactEvent& e) {
    if (impulse == 0) impulse = e.impulse;
    keep(e);
  };
  carry(k.h, *bowl, 200 - bowl->x, 150 - bowl->y);
  k.h.advance(2500);
  EXPECT_GT(impulse, 0.95f);  // about 1.28 for this fall of about 385 units
  EXPECT_TRUE(bowl->isBroken());
  k.h.advance(5100);
  EXPECT_FALSE(bowl->isBroken());
  // From 50 above the floor the first impact is far weaker, and the bowl stays whole.
  k.h.advance(1000);
  impulse = 0;
  carry(k.h, *bowl, 150 - bowl->x, 536 - 50 - bowl->y);
  k.h.advance(2500);
  EXPECT_GT(impulse, 0);
  EXPECT_LT(impulse, 0.95f);
  EXPECT_FALSE(bowl->isBroken());
}
