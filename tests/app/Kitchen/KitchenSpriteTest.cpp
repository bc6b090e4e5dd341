// The kitchen's sprite objects in the real app: the tap water's run through its sequences (and
// the tap switched on again while it closes), the doors' taps within their touch areas and what
// they free and freeze, the curtain that gates the window, fillings, tints and the dustbin.

#include <gtest/gtest.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"
#include "tests/app/Kitchen/KitchenFixture.hpp"

using app::KitchenScene;
using app::kitchen::KitchenObject;
using app::kitchen::OnOffButton;
using app::kitchen::SpriteAnimation;

namespace {

struct Kitchen : apptest::KitchenFixture {
  // Taps a point of the screen and lets a frame run.
  void tapAt(engine::Point p) {
    h.engine->touch().tap(p.x, p.y);
    h.advance(40);
  }
  // Touch areas are hidden rectangles that still take touches: tapped at their centre once the
  // kitchen is scrolled to show them.
  void tapArea(const std::string& spriteId, size_t n) {
    auto& area = *sprite(spriteId)->touchAreas().at(n - 1);
    engine::scrollIntoView(area);
    engine::Bounds b = area.contentBounds();
    tapAt({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
  }
};

}  // namespace

TEST(KitchenSprites, TheTapWaterOpensRunsClosesAndRestsOnTheFirstFrameOfOpen) {
  Kitchen k;
  SpriteAnimation* water = k.sprite("waterAnimate");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->sprite().sequence(), "open");
  EXPECT_EQ(water->sprite().sheetFrame(), 1);  // the blank frame: no water at rest
  ASSERT_TRUE(k.h.tap("sink"));
  EXPECT_TRUE(water->sprite().isPlaying());
  k.h.advance(1100);
  EXPECT_EQ(water->sprite().sequence(), "running");
  k.h.advance(4000);
  EXPECT_EQ(water->sprite().sequence(), "running");  // endless
  ASSERT_TRUE(k.h.tap("sink"));
  EXPECT_EQ(water->sprite().sequence(), "close");
  k.h.advance(3100);
  EXPECT_EQ(water->sprite().sequence(), "open");
  EXPECT_EQ(water->sprite().frame(), 1);
  EXPECT_FALSE(water->sprite().isPlaying());

  // Switched on again while it closes: "close" runs out, then the water runs again.
  ASSERT_TRUE(k.h.tap("sink"));
  k.h.advance(1100);
  ASSERT_TRUE(k.h.tap("sink"));
  k.h.advance(500);
  ASSERT_TRUE(k.h.tap("sink"));
  EXPECT_EQ(water->sprite().sequence(), "close");
  k.h.advance(2600);
  EXPECT_EQ(water->sprite().sequence(), "open");
  EXPECT_TRUE(water->sprite().isPlaying());
  k.h.advance(1100);
  EXPECT_EQ(water->sprite().sequence(), "running");
}

TEST(KitchenSprites, ADoorTakesTapsInItsAreasAndFreesOrFreezesItsShelf) {
  Kitchen k;
  SpriteAnimation* door = k.sprite("lowerRightSelfDoor");
  ASSERT_EQ(door->touchAreas().size(), 2u);
  // Closed: 100 wide; the first reaches leftwards from its x, the second rightwards.
  EXPECT_EQ(door->touchAreas()[0]->width(), SpriteAnimation::kClosedAreaWidth);
  EXPECT_EQ(door->touchAreas()[0]->contentBounds().xMax, door->touchAreas()[1]->contentBounds().xMin);
  EXPECT_FALSE(k.object("self1")->body->enabled());  // shut: the shelf takes no part
  k.tapArea("lowerRightSelfDoor", 1);
  EXPECT_TRUE(door->isOpened);
  EXPECT_EQ(door->touchAreas()[0]->width(), SpriteAnimation::kOpenAreaWidth);
  k.tapArea("lowerRightSelfDoor", 2);  // playing: the tap changes nothing
  EXPECT_TRUE(door->isOpened);
  k.h.advance(300);
  EXPECT_TRUE(k.object("self1")->body->enabled());
  EXPECT_EQ(door->sprite().sequence(), "open");
  EXPECT_EQ(door->sprite().frame(), 4);  // resting open

  // Something standing on the shelf when the door shuts stays where it is.
  SpriteAnimation* mixer = k.sprite("mixer");
  mixer->setPosition(k.object("self1")->x + 20, k.object("self1")->y + 30);
  mixer->body->setEnabled(true);
  k.tapArea("lowerRightSelfDoor", 1);
  k.h.advance(300);
  EXPECT_FALSE(door->isOpened);
  EXPECT_EQ(door->sprite().sequence(), "open");  // the end of "close" shows "open"'s first frame
  EXPECT_EQ(door->sprite().frame(), 1);
  EXPECT_FALSE(k.object("self1")->body->enabled());
  EXPECT_FALSE(mixer->body->enabled());
  EXPECT_EQ(mixer->parent(), &k.scene()->layer(3));
}

TEST(KitchenSprites, TheWindowMovesOnlyWhileTheCurtainIsOpen) {
  Kitchen k;
  SpriteAnimation* window = k.sprite("windowAnim");
  SpriteAnimation* curtain = k.sprite("winCloth");
  k.tapArea("windowAnim", 2);
  EXPECT_FALSE(window->isOpened);
  k.tapArea("winCloth", 1);
  k.h.advance(400);
  EXPECT_TRUE(curtain->isOpened);
  k.tapArea("windowAnim", 2);
  EXPECT_TRUE(window->isOpened);
  // While the touch lock holds, no door moves.
  k.h.advance(400);
  k.scene()->touchAllowed = false;
  k.tapArea("windowAnim", 2);
  EXPECT_TRUE(window->isOpened);
}

TEST(KitchenSprites, FillingTintingAndTheRewindOfAJuiceGlass) {
  Kitchen k;
  SpriteAnimation* juice = k.sprite("appleJuice");
  SpriteAnimation* cup = k.sprite("fillingCup01");
  // Milk keeps the picture's colours, an unknown pourer tints black.
  struct Case {
    const char* pourer;
    engine::Color colour;
  } cases[] = {{"milkBottle", {1, 1, 1, 1}},
               {"coffeeMug", {94 / 255.0f, 57 / 255.0f, 67 / 255.0f, 1}},
               {"dustbin", {0, 0, 0, 1}}};
  for (const Case& c : cases) EXPECT_EQ(SpriteAnimation::drinkColor(c.pourer), c.colour) << c.pourer;
  cup->updateColor(*k.object("coffeeMug"));
  EXPECT_EQ(cup->sprite().tint.get(), SpriteAnimation::drinkColor("coffeeMug"));
  // A full vessel neither plays nor changes colour.
  cup->play();
  k.h.advance(1600);
  EXPECT_TRUE(cup->isFilled);
  cup->updateColor(*k.object("dustbin"));
  EXPECT_EQ(cup->sprite().tint.get(), SpriteAnimation::drinkColor("coffeeMug"));
  cup->play();
  EXPECT_FALSE(cup->sprite().isPlaying());
  // reset rewinds the juice glass to the first frame of "normal", the sheet's second.
  juice->play();
  k.h.advance(5100);
  EXPECT_TRUE(juice->isFilled);
  juice->reset();
  EXPECT_FALSE(juice->isFilled);
  EXPECT_EQ(juice->sprite().sheetFrame(), 2);
  EXPECT_EQ(juice->xScale, SpriteAnimation::kScale);
}

TEST(KitchenSprites, FromTheDustbinAnObjectComesBackOnce4sAfterTheLastStart) {
  Kitchen k;
  SpriteAnimation* mug = k.sprite("coffeeMug");
  const float homeX = mug->x, homeY = mug->y;
  mug->putIntoDustbin();
  k.h.advance(200);
  EXPECT_NEAR(mug->x, SpriteAnimation::kDustbinX, 0.01);
  EXPECT_NEAR(mug->xScale, 0.001, 1e-4);
  k.h.advance(2000);
  mug->startPutBackTimer();
  k.h.advance(3000);
  EXPECT_NEAR(mug->x, SpriteAnimation::kDustbinX, 0.01);  // the first timer was cancelled
  k.h.advance(1100);
  EXPECT_EQ(mug->x, homeX);
  EXPECT_EQ(mug->y, homeY);
  EXPECT_EQ(mug->xScale, SpriteAnimation::kScale);
  // Leaving cancels a pending return.
  mug->putIntoDustbin();
  ASSERT_TRUE(k.h.tapAndSettle("home"));
  EXPECT_TRUE(k.h.advanceUntilScene("scene.MainScrollMenu"));
}
