// The kitchen's places as a child uses them, in the live kitchen on the virtual clock with
// injected touches: the two burners with their standing points, the pan, the plates, the pot's
// lid and its soup, the juicer from fruit to poured glass, and the spots free again at every visit.

#include <gtest/gtest.h>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/ActionUtility.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/display/Image.hpp"
#include "engine/input/Touch.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"

using app::KitchenScene;
using app::kitchen::ActionUtility;
using app::kitchen::InteractiveObject;
using app::kitchen::KitchenObject;
using app::kitchen::OnOffButton;
using app::kitchen::SpriteAnimation;

namespace {

struct Kitchen {
  Kitchen() {
    h.toMenu();
    enter();
  }
  void enter() {
    EXPECT_TRUE(h.tap("kitchen_game"));
    EXPECT_TRUE(h.advanceUntilScene(KitchenScene::kName));
  }
  void leave() {
    ASSERT_TRUE(h.tapAndSettle("home"));
    ASSERT_TRUE(h.advanceUntilScene("scene.MainScrollMenu"));
    h.advance(1000);
  }
  KitchenScene* scene() { return dynamic_cast<KitchenScene*>(h.scenes().getScene(KitchenScene::kName)); }
  KitchenObject* object(const std::string& id) { return scene()->registry().getParent(id); }
  template <class T>
  T* as(const std::string& id) {
    return dynamic_cast<T*>(object(id));
  }
  // Where a finger takes an object: its centre, or the middle of what a sprite's frame draws.
  static engine::Point grip(const KitchenObject& o) {
    if (auto* s = dynamic_cast<const SpriteAnimation*>(&o)) {
      const engine::Bounds b = s->drawnBounds();
      return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    return o.parent()->localToContent(o.x, o.y);
  }
  // Carries the object so that its position ends at (x, y) of the kitchen and lets go there; the
  // finger takes it `gripX` to the right of where it would otherwise.
  void carryTo(const KitchenObject& o, float x, float y, float gripX = 0) {
    engine::scrollIntoView(o);  // as a child scrolls to what it takes
    const engine::Point at = o.parent()->localToContent(o.x, o.y);
    const engine::Point target = scene()->layer(1).localToContent(x, y);
    const engine::Point from{grip(o).x + gripX, grip(o).y},
        to{from.x + target.x - at.x, from.y + target.y - at.y};
    auto& touch = h.engine->touch();
    touch.inject(engine::TouchEvent::Began, from.x, from.y);
    h.advance(34);
    for (int i = 1; i <= 4; ++i) {
      touch.inject(engine::TouchEvent::Moved, from.x + (to.x - from.x) * i / 4,
                   from.y + (to.y - from.y) * i / 4);
      h.advance(34);
    }
    touch.inject(engine::TouchEvent::Ended, to.x, to.y);
  }
  void settle() { h.advance(2500); }
  apptest::Harness h;
};

}  // namespace

TEST(KitchenPlacement, EachVisitStartsWithTheBurnersTakenByWhatStandsOnThemAndThePanAndLidSpotFree) {
  Kitchen k;
  const auto& f = ActionUtility::occupancy();
  EXPECT_TRUE(f.panBurnerOccupied);     // the pan stands on it
  EXPECT_TRUE(f.kattleBurnerOccupied);  // the kettle
  EXPECT_FALSE(f.panOccupied);
  EXPECT_FALSE(f.potTopOccupied);
  // Leave with the pan burner freed, something in the pan and the lid on the pot.
  k.carryTo(*k.object("pan"), 1000, 450);
  k.settle();
  k.carryTo(*k.object("meetAnim"), k.object("pan")->x, k.object("pan")->y);
  k.carryTo(*k.object("potLid"), k.object("pot")->x, k.object("pot")->y);
  EXPECT_FALSE(f.panBurnerOccupied);
  EXPECT_TRUE(f.panOccupied);
  EXPECT_TRUE(f.potTopOccupied);
  k.leave();
  k.enter();
  EXPECT_TRUE(f.panBurnerOccupied);
  EXPECT_FALSE(f.panOccupied);
  EXPECT_FALSE(f.potTopOccupied);
  // And the pan, which starts empty again, takes an object.
  KitchenObject* meat = k.object("meetAnim");
  k.carryTo(*meat, k.object("pan")->x, k.object("pan")->y);
  EXPECT_TRUE(meat->_isPlacedOnPot);
}

TEST(KitchenPlacement, ABurnerTakesOneObjectAtItsStandingPointAndIsFreeAgainOnceThatIsLifted) {
  Kitchen k;
  auto* pot = k.as<InteractiveObject>("pot");
  auto* pan = k.as<InteractiveObject>("pan");
  auto* kettle = k.as<InteractiveObject>("kattle");
  KitchenObject* panPlace = k.object("stove2");
  KitchenObject* kettlePlace = k.object("stove1");
  // The pan stands on the pan burner: the pot let go there is refused and falls.
  k.carryTo(*pot, panPlace->x, panPlace->y);
  EXPECT_FALSE(pot->_placedOnPanBurner);
  EXPECT_FALSE(k.scene()->touchAllowed);
  k.settle();
  EXPECT_GT(pot->y, panPlace->y);
  // The pan lifted off and dropped on the floor frees the burner; the same release now stands
  // the pot at its own corrected point.
  k.carryTo(*pan, 1000, 450);
  k.settle();
  EXPECT_FALSE(pan->_placedOnPanBurner);
  k.carryTo(*pot, panPlace->x, panPlace->y);
  EXPECT_TRUE(k.scene()->touchAllowed);
  EXPECT_TRUE(pot->_placedOnPanBurner);
  EXPECT_FLOAT_EQ(pot->x, 599);
  EXPECT_FLOAT_EQ(pot->y, 295);
  EXPECT_FALSE(pot->body->enabled());
  // The kettle lifted frees its burner, and the pan stands there at its correction.
  k.carryTo(*kettle, 1000, 450);
  k.settle();
  k.carryTo(*pan, kettlePlace->x, kettlePlace->y);
  EXPECT_TRUE(pan->_placedOnKattleBurner);
  EXPECT_FLOAT_EQ(pan->x, 665);
  EXPECT_FLOAT_EQ(pan->y, 282);
  // Its steam shows only while the burner's button is on.
  KitchenObject* steam = k.object("panSteam");
  EXPECT_FALSE(steam->isVisible);
  // The kettle on the pan burner is refused while the pot stands there.
  k.carryTo(*kettle, panPlace->x, panPlace->y);
  EXPECT_FALSE(kettle->_placedOnPanBurner);
}

TEST(KitchenPlacement, ThePanTakesOneObjectAndEachPlateOneOfItsOwn) {
  Kitchen k;
  KitchenObject* pan = k.object("pan");
  KitchenObject* plate1 = k.object("plate1");
  KitchenObject* plate2 = k.object("plate2");
  KitchenObject* meat = k.object("meetAnim");
  KitchenObject* chicken = k.object("fullChickenAnim");
  KitchenObject* apple = k.object("apple");
  struct Step {
    KitchenObject* what;
    KitchenObject* where;
    KitchenObject* takenBy;  // null: refused
    float x, y;              // in the container
  } steps[] = {
      {meat, pan, pan, -1, -4},       {chicken, pan, nullptr, 0, 0},  {chicken, plate1, plate1, -2, -14},
      {apple, plate1, nullptr, 0, 0}, {apple, plate2, plate2, 0, -9},
  };
  for (const Step& s : steps) {
    k.settle();
    k.carryTo(*s.what, s.where->x, s.where->y);
    if (!s.takenBy) {
      EXPECT_NE(s.what->parent(), s.where) << s.what->id << " on " << s.where->id;
      EXPECT_FALSE(k.scene()->touchAllowed) << s.what->id << ": refused, it falls";
      continue;
    }
    EXPECT_EQ(s.what->parent(), s.takenBy) << s.what->id;
    EXPECT_FLOAT_EQ(s.what->x, s.x) << s.what->id;
    EXPECT_FLOAT_EQ(s.what->y, s.y) << s.what->id;
    EXPECT_FALSE(s.what->body->enabled()) << s.what->id;
    EXPECT_TRUE(k.scene()->touchAllowed) << s.what->id;
  }
  EXPECT_EQ(plate1->_addedChild, chicken);
  EXPECT_TRUE(plate2->_isFilled);
  // Taken off the plate the apple leaves it where it was seen, and the plate is free again.
  const engine::Point seen = plate2->parent()->localToContent(plate2->x, plate2->y);
  auto& touch = k.h.engine->touch();
  const engine::Point at = apple->parent()->localToContent(apple->x, apple->y);
  touch.inject(engine::TouchEvent::Began, at.x, at.y);
  k.h.advance(34);
  EXPECT_NE(apple->parent(), plate2);
  EXPECT_NEAR(apple->parent()->localToContent(apple->x, apple->y).x, seen.x, 0.01);
  EXPECT_FALSE(plate2->_isFilled);
  EXPECT_FALSE(apple->_isPlacedOnPlate);
  touch.inject(engine::TouchEvent::Ended, at.x, at.y);
}

TEST(KitchenPlacement, AnEggFromTheFridgeIsLaidLowInThePanAndCracksThereThenLowOnAPlate) {
  Kitchen k;
  ASSERT_TRUE(k.h.tap("refregratorDoor"));  // the eggs show with the fridge open
  k.h.advance(500);
  auto* egg = k.as<SpriteAnimation>("eggAnim01");
  KitchenObject* pan = k.object("pan");
  KitchenObject* plate = k.object("plate1");
  ASSERT_TRUE(egg && pan && plate);
  ASSERT_TRUE(egg->isVisible);
  const auto& f = ActionUtility::occupancy();
  k.carryTo(*egg, pan->x, pan->y);
  EXPECT_EQ(egg->parent(), pan);
  EXPECT_FLOAT_EQ(egg->x, -1);
  EXPECT_FLOAT_EQ(egg->y, 9);
  EXPECT_FALSE(egg->body->enabled());
  EXPECT_TRUE(k.scene()->touchAllowed);
  EXPECT_TRUE(f.panOccupied);
  EXPECT_TRUE(egg->sprite().isPlaying());
  EXPECT_FALSE(egg->isFilled);
  k.h.advance(1600);
  EXPECT_FALSE(egg->sprite().isPlaying());  // cracked once, and it stays cracked in the pan
  EXPECT_EQ(egg->parent(), pan);

  // Lifted, it leaves the pan from the pan's own point and the pan is free; onto a plate it lies
  // 4 above the plate's middle.
  auto& touch = k.h.engine->touch();
  const engine::Point from = Kitchen::grip(*egg);
  touch.inject(engine::TouchEvent::Began, from.x, from.y);
  k.h.advance(34);
  EXPECT_NE(egg->parent(), pan);
  EXPECT_FALSE(f.panOccupied);
  EXPECT_TRUE(egg->isFilled);
  const engine::Point at = egg->parent()->localToContent(egg->x, egg->y);
  const engine::Point to = k.scene()->layer(1).localToContent(plate->x, plate->y);
  touch.inject(engine::TouchEvent::Moved, from.x + to.x - at.x, from.y + to.y - at.y);
  k.h.advance(34);
  touch.inject(engine::TouchEvent::Ended, from.x + to.x - at.x, from.y + to.y - at.y);
  EXPECT_EQ(egg->parent(), plate);
  EXPECT_FLOAT_EQ(egg->x, 0);
  EXPECT_FLOAT_EQ(egg->y, -4);
  EXPECT_TRUE(plate->_isFilled);
  EXPECT_TRUE(k.scene()->touchAllowed);
}

TEST(KitchenPlacement, TheLidSitsOnThePotAndThePotSwallowsWhatSinksIntoItsSoup) {
  Kitchen k;
  auto* pot = k.as<InteractiveObject>("pot");
  KitchenObject* lid = k.object("potLid");
  k.carryTo(*lid, pot->x, pot->y);
  EXPECT_EQ(lid->parent(), pot);
  EXPECT_FLOAT_EQ(lid->x, -1);
  EXPECT_FLOAT_EQ(lid->y, -20);
  EXPECT_TRUE(ActionUtility::occupancy().potTopOccupied);
  // Lifted, the lid leaves the pot and its spot.
  // (taken by its left end: the bottles on the shelf above cover the rest)
  k.carryTo(*lid, lid->initX, lid->initY - 3, -25);

  EXPECT_NE(lid->parent(), pot);
  EXPECT_FALSE(ActionUtility::occupancy().potTopOccupied);
  EXPECT_FALSE(lid->_isPlacedOnPotTop);

  auto* apple = k.as<InteractiveObject>("apple");
  EXPECT_FALSE(pot->soupImage()->isVisible);
  k.carryTo(*apple, pot->x, pot->y);
  EXPECT_TRUE(pot->soupImage()->isVisible);
  EXPECT_NEAR(apple->xScale, 0.001f, 1e-6);
  EXPECT_FALSE(apple->body->enabled());
  EXPECT_TRUE(k.scene()->touchAllowed);
  k.h.advance(4900);
  EXPECT_NEAR(apple->xScale, 0.001f, 1e-6);
  k.h.advance(200);
  EXPECT_FLOAT_EQ(apple->xScale, 1);
  EXPECT_FLOAT_EQ(apple->x, apple->initX);
  EXPECT_FLOAT_EQ(apple->y, apple->initY);
}

TEST(KitchenPlacement, TheJuicerTurnsAFruitIntoAGlassThatFillsAndCanThenBeCarried) {
  Kitchen k;
  auto* juicer = k.as<OnOffButton>("juicer");
  auto* apple = k.as<InteractiveObject>("apple");
  auto* glass = k.as<SpriteAnimation>("appleJuice");
  ASSERT_TRUE(juicer && apple && glass);
  k.carryTo(*apple, juicer->x, juicer->y);
  EXPECT_TRUE(k.scene()->touchAllowed);
  EXPECT_FLOAT_EQ(apple->x, 833);
  EXPECT_FLOAT_EQ(apple->y, 257);
  EXPECT_NEAR(apple->xScale, 0.001f, 1e-6);
  EXPECT_EQ(juicer->juiceItem, apple);
  EXPECT_EQ(juicer->juice, glass);
  EXPECT_TRUE(glass->isVisible);
  EXPECT_FALSE(glass->isFilled);
  EXPECT_FALSE(glass->dragEnabled());

  ASSERT_TRUE(k.h.tap("juicer"));
  EXPECT_TRUE(juicer->isOn());
  EXPECT_TRUE(glass->sprite().isPlaying());
  k.h.advance(4800);
  EXPECT_TRUE(juicer->isOn());
  k.h.advance(400);
  EXPECT_TRUE(glass->isFilled);
  EXPECT_FALSE(juicer->isOn());
  EXPECT_TRUE(glass->dragEnabled());

  // Carried off and let go, it falls; back over the juicer it goes home.
  k.carryTo(*glass, 1000, 450);
  EXPECT_FALSE(k.scene()->touchAllowed);
  k.settle();
  k.carryTo(*glass, juicer->x, juicer->y);
  EXPECT_FLOAT_EQ(glass->x, glass->initX);
  EXPECT_FLOAT_EQ(glass->y, glass->initY);

  // A second fruit replaces the first: every glass hidden, the new one shown rewound.
  k.h.advance(6000);
  auto* banana = k.as<InteractiveObject>("banana");
  auto* bananaGlass = k.as<SpriteAnimation>("bananaJuice");
  k.carryTo(*banana, juicer->x, juicer->y);
  EXPECT_FALSE(glass->isVisible);
  EXPECT_TRUE(bananaGlass->isVisible);
  EXPECT_EQ(juicer->juiceItem, banana);
  EXPECT_EQ(juicer->juice, bananaGlass);
}

TEST(KitchenPlacement, PressingTheJuicerWithNoFruitSwitchesItOffAgainAndFreesNoGlass) {
  Kitchen k;
  auto* juicer = k.as<OnOffButton>("juicer");
  ASSERT_TRUE(k.h.tap("juicer"));
  EXPECT_TRUE(juicer->isOn());
  k.h.advance(5200);
  EXPECT_FALSE(juicer->isOn());
  for (const auto& o : k.scene()->registry().getObjects())
    if (auto* s = dynamic_cast<SpriteAnimation*>(o.get()); s && s->record().row.value("isJuice", false)) {
      EXPECT_FALSE(s->dragEnabled()) << s->id;
    }
}
