// The kitchen's picture objects on their own, in the live kitchen on the virtual clock: the
// pick-up tilt, the flight into the dustbin and the one return 5 s after the last start, breaking
// and coming back whole, the drawing papers' zoom and drawing, and nothing left to fire after hide.

#include <gtest/gtest.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/display/Image.hpp"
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
