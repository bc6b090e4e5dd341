// Pouring and sprinkling in the live kitchen on the virtual clock: the within-bounds rule at its
// edges, the pouring poses, a drink carried from one vessel straight to another, a full vessel,
// sauce and food into a bowl (also one standing on a plate), the shakers over a dish, and the
// juicer's glass poured in the fruit's colour.

#include <gtest/gtest.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/ActionUtility.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/input/Touch.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"
#include "tests/app/Kitchen/KitchenFixture.hpp"

using app::KitchenScene;
using app::kitchen::ActionUtility;
using app::kitchen::isWithinBounds;
using app::kitchen::KitchenObject;
using app::kitchen::KitchenRecord;
using app::kitchen::OnOffButton;
using app::kitchen::SpriteAnimation;
using app::kitchen::StaticImage;

namespace {

// The tests reach a pose in two ways. pour() hands pourer and vessel straight to the named
// handler, so exact offsets can be checked without a finger; press(), moveTo() and release()
// inject touch events, so picking up, dragging and letting go run too. A drag has to keep that
// order: moveTo() measures from the points press() stored, and release() lifts the finger where
// the last moveTo() left it.
struct Kitchen : apptest::KitchenFixture {
  void pour(KitchenObject& pourer, KitchenObject& vessel, const char* handler = "onParentAction") {
    ActionUtility::runParent(handler, {pourer, &vessel, scene()->registry().getObjects(), false});
  }
  // The point to touch, in content coordinates: for an animation the middle of its drawn bounds
  // (xMin 100 and xMax 140 give 120), for other objects their own position.
  static engine::Point grip(const KitchenObject& o) {
    if (auto* s = dynamic_cast<const SpriteAnimation*>(&o)) {
      const engine::Bounds b = s->drawnBounds();
      return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    return o.parent()->localToContent(o.x, o.y);
  }
  // A finger on the object, then moves that put its position at each point of the kitchen.
  void press(const KitchenObject& o) {
    // Scrolling comes first: the two points below are content coordinates, and a later scroll
    // would leave the finger beside the object.
    engine::scrollIntoView(o);
    from = grip(o);
    at = o.parent()->localToContent(o.x, o.y);
    h.engine->touch().inject(engine::TouchEvent::Began, from.x, from.y);
    h.advance(200);  // the pick-up tilt is over
  }
  // The finger goes as far from its landing point as the target is from the object's old position:
  // landed at (110, 90) with the object at (100, 100), a target at (300, 200) puts the finger at
  // (310, 190). Each move is reckoned from the press, so a pose that shifts the object adds no
  // error to the next move.
  void moveTo(float x, float y) {
    const engine::Point t = scene()->layer(1).localToContent(x, y);
    last = {from.x + t.x - at.x, from.y + t.y - at.y};
    h.engine->touch().inject(engine::TouchEvent::Moved, last.x, last.y);
    h.advance(34);
  }
  void release() { h.engine->touch().inject(engine::TouchEvent::Ended, last.x, last.y); }
  engine::Point from, at, last;
};

// Leaves alpha out and allows a little rounding in each channel.
bool sameColour(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-4 && std::abs(a.g - b.g) < 1e-4 && std::abs(a.b - b.b) < 1e-4;
}

}  // namespace

// Within means less than half the target's width and height away from its position. Width 40 gives
// a limit of 20, so 19.9 passes and 20 does not, although the 10 by 10 thing would still overlap
// the target there: its size plays no part. An area of 100 by 60 raises the limits to 50 and 30,
// which lets (25, 25) in.
TEST(KitchenPour, WithinBoundsIsStrictAndTakesTheTargetAreaOnlyWhenBothSidesAreGiven) {
  Kitchen k;
  engine::Runtime& rt = k.h.engine->runtime();
  auto place = [&](nlohmann::json row) {
    KitchenRecord r;
    r.id = "place";
    r.name = "transperentImage.png";
    r.row = std::move(row);
    auto o = std::make_shared<StaticImage>(rt, r);
    o->setPosition(500, 300);
    return o;
  };
  auto thing = place({{"width", 10}, {"height", 10}});
  struct Case {
    nlohmann::json row;
    float dx, dy;
    bool within;
  } cases[] = {
      {{{"width", 40}, {"height", 20}}, 19.9f, 0, true},
      {{{"width", 40}, {"height", 20}}, 20, 0, false},  // on the edge: outside
      {{{"width", 40}, {"height", 20}}, 0, -10, false},
      {{{"width", 40}, {"height", 20}}, -19.9f, 9.9f, true},
      {{{"width", 40}, {"height", 20}, {"areaWidth", 100}}, 25, 0, false},  // width alone is not an area
      {{{"width", 40}, {"height", 20}, {"areaWidth", 100}, {"areaHeight", 60}}, 25, 25, true},
      {{{"width", 40}, {"height", 20}, {"areaWidth", 100}, {"areaHeight", 60}}, 50, 0, false},
  };
  for (const Case& c : cases) {
    auto p = place(c.row);
    thing->setPosition(500 + c.dx, 300 + c.dy);
    EXPECT_EQ(isWithinBounds(*thing, *p), c.within) << c.row.dump() << " at " << c.dx << "," << c.dy;
  }
}

// The start at (+3, -3) is within bounds but is not the pose, which shows that the handler places
// the pourer from the vessel: milkBottle ends at (+20, -28), not (+23, -31). The same call also
// ends the pour once the pourer is out of bounds, so it runs twice for each drink.
TEST(KitchenPour, EachDrinkTakesItsPoseOverAVesselAndTintsIt) {
  Kitchen k;
  struct Case {
    const char* pourer;
    float rotation, dx, dy;
  } cases[] = {
      {"appleJuice", -60, 34, -43},  {"milkBottle", -60, 20, -28}, {"dewTinPack", -60, 20, -28},
      {"cokeTinPack", -60, 20, -28}, {"coffeeMug", 40, -30, -40},
  };
  for (const Case& c : cases) {
    SpriteAnimation* vessel = k.sprite("fillingCup02");
    KitchenObject* pourer = k.object(c.pourer);
    ASSERT_TRUE(vessel && pourer) << c.pourer;
    // The drinks share one cup, so it is reset before each; otherwise the last drink's state could
    // carry over.
    vessel->reset();
    pourer->setPosition(vessel->x + 3, vessel->y - 3);
    k.pour(*pourer, *vessel);
    EXPECT_FLOAT_EQ(pourer->rotation, c.rotation) << c.pourer;
    EXPECT_FLOAT_EQ(pourer->x, vessel->x + c.dx) << c.pourer;
    EXPECT_FLOAT_EQ(pourer->y, vessel->y + c.dy) << c.pourer;
    EXPECT_TRUE(sameColour(vessel->sprite().tint, SpriteAnimation::drinkColor(c.pourer))) << c.pourer;
    EXPECT_TRUE(vessel->sprite().isPlaying()) << c.pourer;
    EXPECT_EQ(pourer->rotationParent, "fillingCup02") << c.pourer;
    for (KitchenObject* drop : pourer->attachedObjects) EXPECT_TRUE(drop->isVisible) << c.pourer;
    // Away from the vessel it stands up again and the vessel pauses.
    pourer->setPosition(vessel->x + 300, vessel->y);
    k.pour(*pourer, *vessel);
    EXPECT_FLOAT_EQ(pourer->rotation, 0) << c.pourer;
    EXPECT_FALSE(vessel->sprite().isPlaying()) << c.pourer;
    for (KitchenObject* drop : pourer->attachedObjects) EXPECT_FALSE(drop->isVisible) << c.pourer;
  }
}

// The finger stays down from glass to glass with no stop in the open, so a single move has to end
// the pour being left and start the next one.
TEST(KitchenPour, ADrinkCarriedFromOneGlassStraightToTheNextPoursIntoOneAtATime) {
  Kitchen k;
  KitchenObject* milk = k.object("milkBottle");
  SpriteAnimation* g1 = k.sprite("fillingGlass01");
  SpriteAnimation* g2 = k.sprite("fillingGlass02");
  SpriteAnimation* g3 = k.sprite("fillingGlass03");
  g3->isFilled = true;  // as after a whole pour
  const engine::Color before = g3->sprite().tint;
  k.press(*milk);
  k.moveTo(g1->x, g1->y);
  EXPECT_TRUE(g1->sprite().isPlaying());
  EXPECT_FALSE(g2->sprite().isPlaying());
  EXPECT_FLOAT_EQ(milk->x, g1->x + 20);
  EXPECT_TRUE(sameColour(g1->sprite().tint, {1, 1, 1, 1}));
  // The finger asks for 2 right of the glass, yet the bottle ends 20 right of it, not 22.
  k.moveTo(g2->x + 2, g2->y);
  EXPECT_FALSE(g1->sprite().isPlaying());
  EXPECT_TRUE(g2->sprite().isPlaying());
  EXPECT_FLOAT_EQ(milk->x, g2->x + 20);
  // A full glass neither fills nor changes colour, but the bottle still tilts over it.
  k.moveTo(g3->x, g3->y + 2);
  EXPECT_FALSE(g2->sprite().isPlaying());
  EXPECT_FALSE(g3->sprite().isPlaying());
  EXPECT_TRUE(sameColour(g3->sprite().tint, before));
  EXPECT_FLOAT_EQ(milk->rotation, -60);
  EXPECT_FLOAT_EQ(milk->x, g3->x + 20);
  // Let go, it stands up and stops pouring.
  k.moveTo(g2->x, g2->y);
  // No time passes between the lift and the next three checks, so the bottle must stand up and
  // stop pouring while the Ended event is handled.
  k.release();
  EXPECT_FLOAT_EQ(milk->rotation, 0);
  EXPECT_FALSE(g2->sprite().isPlaying());
  EXPECT_FALSE(k.object("milkBottleDrop")->isVisible);
  k.h.advance(2500);
  EXPECT_FLOAT_EQ(milk->rotation, 0);  // its body fell upright
}

// The sauceRotation handler has a pose for each pourer. The last part changes only the bowl's
// _newParent and still passes fingerFilling as the vessel, so the handler itself must find the
// plate and measure from it: -10 - 12 puts the chips 22 above the plate.
TEST(KitchenPour, SauceAndFoodGoIntoABowlAndOntoTheBowlsPlate) {
  Kitchen k;
  KitchenObject* sauce = k.object("sauceBottle");
  KitchenObject* chips = k.object("fingerChips");
  SpriteAnimation* sauceDrops = k.sprite("sauceDropAnim05");
  SpriteAnimation* filling = k.sprite("fingerFilling");
  sauce->setPosition(sauceDrops->x, sauceDrops->y);
  k.pour(*sauce, *sauceDrops, "sauceRotation");
  EXPECT_FLOAT_EQ(sauce->rotation, -120);
  EXPECT_FLOAT_EQ(sauce->x, sauceDrops->x + 30);
  EXPECT_FLOAT_EQ(sauce->y, sauceDrops->y - 40);
  EXPECT_TRUE(sauceDrops->sprite().isPlaying());
  chips->setPosition(filling->x, filling->y);
  k.pour(*chips, *filling, "sauceRotation");
  EXPECT_FLOAT_EQ(chips->rotation, -60);
  EXPECT_FLOAT_EQ(chips->x, filling->x + 40);
  EXPECT_FLOAT_EQ(chips->y, filling->y - 10);
  EXPECT_TRUE(filling->isVisible);
  EXPECT_TRUE(filling->sprite().isPlaying());
  chips->setPosition(filling->x + 200, filling->y);
  k.pour(*chips, *filling, "sauceRotation");
  EXPECT_FLOAT_EQ(chips->rotation, 0);
  EXPECT_FALSE(filling->sprite().isPlaying());
  // The bowl standing on a plate: the plate is the target, 12 higher.
  KitchenObject* bowl = k.object("bowleBlue");
  KitchenObject* plate = k.object("plate1");
  bowl->_newParent = plate;
  chips->setPosition(plate->x, plate->y);
  k.pour(*chips, *filling, "sauceRotation");
  EXPECT_FLOAT_EQ(chips->x, plate->x + 40);
  EXPECT_FLOAT_EQ(chips->y, plate->y - 10 - 12);
}

// The dragged shaker is itself the animation that plays, so its own sprite is checked and no
// separate drops are looked up.
TEST(KitchenPour, AShakerOverADishSprinklesAndStopsWhenItLeaves) {
  Kitchen k;
  SpriteAnimation* salt = k.sprite("saltDropAnim");
  KitchenObject* pan = k.object("pan");
  k.press(*salt);
  k.moveTo(pan->x + 5, pan->y);
  EXPECT_FLOAT_EQ(salt->x, pan->x + 35);
  EXPECT_FLOAT_EQ(salt->y, pan->y - 10);
  EXPECT_TRUE(salt->sprite().isPlaying());
  EXPECT_EQ(salt->rotationParent, "pan");
  k.moveTo(pan->x + 200, pan->y - 100);
  EXPECT_FALSE(salt->sprite().isPlaying());
  k.release();
}

// The steps build on each other: the apple is let go on the juicer before the tap starts it, and
// the glass must accept a drag before it is pressed, or the colour checks would fail for the wrong
// reason.
TEST(KitchenPour, TheJuicersGlassPoursInTheFruitsColourAndTheCupKeepsItOnceFull) {
  Kitchen k;
  auto* juicer = dynamic_cast<OnOffButton*>(k.object("juicer"));
  KitchenObject* apple = k.object("apple");
  SpriteAnimation* glass = k.sprite("appleJuice");
  SpriteAnimation* cup = k.sprite("fillingCup01");
  k.press(*apple);
  k.moveTo(juicer->x, juicer->y);
  k.release();
  ASSERT_TRUE(k.h.tap("juicer"));
  k.h.advance(5200);
  ASSERT_TRUE(glass->dragEnabled());
  k.press(*glass);
  k.moveTo(cup->x, cup->y);
  const engine::Color apples = SpriteAnimation::drinkColor("appleJuice");
  EXPECT_TRUE(sameColour(cup->sprite().tint, apples));
  EXPECT_TRUE(cup->sprite().isPlaying());
  KitchenObject* drops = k.object("appleDropAnim");
  EXPECT_TRUE(drops->isVisible);
  EXPECT_TRUE(sameColour(dynamic_cast<SpriteAnimation*>(drops)->sprite().tint, apples));
  k.h.advance(1600);  // the cup's whole fill
  EXPECT_TRUE(cup->isFilled);
  // Held over the full cup no longer changes it; let go, the glass stands up.
  k.moveTo(cup->x + 1, cup->y);
  k.release();
  EXPECT_FLOAT_EQ(glass->rotation, 0);
  EXPECT_FALSE(drops->isVisible);
  EXPECT_TRUE(sameColour(cup->sprite().tint, apples));
}
