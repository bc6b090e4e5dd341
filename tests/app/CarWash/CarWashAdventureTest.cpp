// The car wash in the real app on the virtual clock: the whole wash from the menu thumbnail with
// scripted tool sweeps, then the loading, back to the menu; the soap, rinse and dry rules at
// known points; and a stop at the moments that matter leaving nothing to sound or move.

#include <gtest/gtest.h>

#include <cmath>

#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/scene/Numbers/CarWashAdventure.hpp"
#include "app/sceneWidgets/CarWash/CarWashController.hpp"
#include "app/sceneWidgets/DeliveryItems/CargoCaravanController.hpp"
#include "app/utilities/utilities.hpp"
#include "support/AppHarness.hpp"

using app::CarWashController;

namespace {

constexpr const char* kScene = "scene.Numbers.CarWashAdventure";
constexpr int kInstruction = 2;

struct Fixture {
  Fixture() : h(options()) {
    h.toMenu();
    h.quietMenu();
  }
  static apptest::HarnessOptions options() {
    apptest::HarnessOptions o;
    o.catalogue = apptest::catalogue({{"123_game", {"car_wash_game"}}}, 3);
    return o;
  }
  app::CarWashAdventure* open() {
    EXPECT_TRUE(h.tapAndSettle("car_wash_game"));
    return dynamic_cast<app::CarWashAdventure*>(h.scenes().getScene(kScene));
  }
  // Lets instructions end as they play until the condition holds; false after maxMs.
  template <class F>
  bool until(F cond, engine::Ms maxMs = 30000) {
    for (engine::Ms t = 0; t < maxMs; t += 10) {
      if (cond()) return true;
      h.audio().finish(kInstruction);
      h.advance(10);
    }
    return cond();
  }
  const app::Geometry& g() { return h.s().geometry; }
  // A drag by a tool: down on it, moves through the points (controller frame), up at the last.
  void sweep(engine::DisplayObject& tool, const std::vector<engine::Point>& path) {
    engine::Point at = testsupport::centreOf(*h.engine, tool.id);
    auto& t = h.engine->touch();
    t.inject(engine::TouchEvent::Began, at.x, at.y);
    for (auto p : path) {
      t.inject(engine::TouchEvent::Moved, p.x + g()._w, p.y + g()._h);
      h.advance(1);
    }
    t.inject(engine::TouchEvent::Ended, path.back().x + g()._w, path.back().y + g()._h);
  }
  std::vector<engine::Point> brushStrokes(int times) {
    std::vector<engine::Point> path;
    for (int k = 0; k < times; ++k)
      for (float x = -265; x <= 265; x += 25) path.push_back({x, 140});
    return path;
  }
  // Every point of the van's body, with a margin, on a 25-unit grid, for a tool whose marker lies
  // (dx, below) from its origin on screen.
  std::vector<engine::Point> grid(float dx, float below) {
    std::vector<engine::Point> path;
    for (float y = -200; y <= 200; y += 25)
      for (float x = -380; x <= 380; x += 25) path.push_back({x - dx, 150 + y - below});
    return path;
  }
  // The stages, each from where the one before left off.
  void toBrush(CarWashController* c) {
    ASSERT_TRUE(until([&] { return c->brush()->gateOpen(); }));
  }
  void soapAll(CarWashController* c) {
    sweep(*c->brush(), brushStrokes(32));
    ASSERT_TRUE(c->isAllSurfSpwan());
  }
  void toShower(CarWashController* c) {
    ASSERT_TRUE(until([&] { return c->shower()->gateOpen(); }, 5000));
  }
  void rinseAll(CarWashController* c) {
    sweep(*c->shower(), grid(0, 90));
    ASSERT_TRUE(c->isAllSurfHided());
  }
  void toBlower(CarWashController* c) {
    ASSERT_TRUE(until([&] { return c->blower()->gateOpen(); }, 5000));
  }
  void dryAll(CarWashController* c) {
    auto [bw, bh] = c->blower()->drawingSize();
    sweep(*c->blower(), grid(-0.25f * bw, 150 - 0.66f * bh));
    ASSERT_TRUE(c->isAllWaterHided());
  }
  void toCargo(app::CarWashAdventure* s) {
    ASSERT_TRUE(until([&] { return s->cargo()->isVisible; }, 30000));
  }
  // Content point of a point in the van's frame while the van stands washed at (0, 150).
  engine::Point onVan(float x, float y) { return {g()._w + x, g()._h + 150 + y}; }
  apptest::Harness h;
};

}  // namespace

TEST(CarWash, TheWholeWashThenTheLoadingAndBackToTheMenu) {
  Fixture f;
  app::CarWashAdventure* s = f.open();
  ASSERT_NE(s, nullptr);
  CarWashController* c = s->wash().get();
  EXPECT_FALSE(s->cargo()->isVisible);
  ASSERT_TRUE(f.until([&] { return c->brush()->gateOpen(); }));
  EXPECT_FLOAT_EQ(c->van()->x, 0);
  EXPECT_FLOAT_EQ(c->entry()->arm()->rotation, 0);
  // A sweep that leaves soap to do: the brush returns to (0, 130).
  f.sweep(*c->brush(), {{-200, 140}, {200, 140}});
  EXPECT_FALSE(c->isAllSurfSpwan());
  f.h.advance(900);
  EXPECT_FLOAT_EQ(c->brush()->y, 130);
  EXPECT_TRUE(c->brush()->gateOpen());
  // Moves beyond 270 count nothing.
  std::vector<int> counts;
  for (auto& b : c->van()->sendSurfBubbles()) counts.push_back(b.count);
  f.sweep(*c->brush(), {{300, 140}, {330, 140}, {290, 140}});
  for (size_t i = 0; i < counts.size(); ++i) ASSERT_EQ(c->van()->sendSurfBubbles()[i].count, counts[i]);
  f.h.advance(900);
  // Soap it all while holding the brush: the mud goes 500 ms after the last bubble shows.
  {
    engine::Point at = f.h.centreOf("brush");
    auto& t = f.h.engine->touch();
    t.inject(engine::TouchEvent::Began, at.x, at.y);
    for (auto p : f.brushStrokes(32)) t.inject(engine::TouchEvent::Moved, p.x + f.g()._w, p.y + f.g()._h);
    EXPECT_TRUE(c->isAllSurfSpwan());
    EXPECT_TRUE(c->van()->mud()->isVisible);
    f.h.advance(450);
    EXPECT_TRUE(c->van()->mud()->isVisible);
    f.h.advance(100);
    EXPECT_FALSE(c->van()->mud()->isVisible);
    EXPECT_TRUE(c->brush()->held());  // a stage ends only at a release
    t.inject(engine::TouchEvent::Ended, at.x, at.y);
  }
  f.toShower(c);
  EXPECT_FLOAT_EQ(c->shower()->y, -30);
  EXPECT_LE(c->brush()->y, -500);
  // A rinse that leaves soap: the shower returns to (0, -30) and takes touches again there.
  f.sweep(*c->shower(), {{-300, 0}, {300, 0}});
  EXPECT_FALSE(c->isAllSurfHided());
  EXPECT_FALSE(c->shower()->gateOpen());
  f.h.advance(900);
  EXPECT_FLOAT_EQ(c->shower()->x, 0);
  EXPECT_FLOAT_EQ(c->shower()->y, -30);
  EXPECT_TRUE(c->shower()->gateOpen());
  f.rinseAll(c);
  f.toBlower(c);
  EXPECT_FLOAT_EQ(c->blower()->y, 60);
  // A blow that leaves drops: the blower returns to (0, 0).
  f.sweep(*c->blower(), {{-300, -300}, {300, -300}});
  EXPECT_FALSE(c->isAllWaterHided());
  f.h.advance(1300);
  EXPECT_FLOAT_EQ(c->blower()->x, 0);
  EXPECT_FLOAT_EQ(c->blower()->y, 0);
  EXPECT_TRUE(c->blower()->gateOpen());
  f.dryAll(c);
  // Sparkle, out through the exit barrier, 1000 ms of hand-over, then the cargo counting.
  ASSERT_TRUE(f.until([&] { return s->cargo()->isVisible; }, 30000));
  EXPECT_LT(c->van()->x, -f.g()._w);
  auto* cargo = s->cargo().get();
  ASSERT_TRUE(f.until([&] { return cargo->touchOpen(); }));
  for (int k = 1; k <= cargo->totalNum(); ++k) {
    engine::Point from = f.h.centreOf("item_" + std::to_string(k));
    engine::Point to = f.h.centreOf("slot_" + std::to_string(k));
    auto& t = f.h.engine->touch();
    t.inject(engine::TouchEvent::Began, from.x, from.y);
    t.inject(engine::TouchEvent::Moved, to.x, to.y);
    t.inject(engine::TouchEvent::Ended, to.x, to.y);
    if (k < cargo->totalNum()) {
      ASSERT_TRUE(f.until([&] { return cargo->touchOpen(); }, 3000)) << k;
    }
  }
  EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu", 20000));
  EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
}

TEST(CarWash, TheQueriesAnswerTrueOnEmptyLists) {
  Fixture f;
  auto c = CarWashController::init(*f.h.s().widgets, {});
  EXPECT_TRUE(c->isAllSurfSpwan());
  EXPECT_TRUE(c->isAllSurfHided());
  EXPECT_TRUE(c->isAllWaterHided());
}

TEST(CarWash, ABubbleShowsAtTheMoveThatReachesItsMaxCount) {
  Fixture f;
  app::CarWashAdventure* s = f.open();
  ASSERT_NE(s, nullptr);
  CarWashController* c = s->wash().get();
  ASSERT_TRUE(f.until([&] { return c->brush()->gateOpen(); }));
  auto& bubbles = c->van()->sendSurfBubbles();
  // A bubble, set to 12, under a brush held at its x.
  app::SurfBubble& b = bubbles[0];
  b.maxCount = 12;
  b.count = 1;
  const float bx = b.picture->x;  // the van stands at x = 0
  engine::Point at = f.h.centreOf("brush");
  auto& t = f.h.engine->touch();
  t.inject(engine::TouchEvent::Began, at.x, at.y);
  for (int move = 1; move <= 13; ++move) {
    t.inject(engine::TouchEvent::Moved, bx + f.g()._w + (move % 2), at.y);
    ASSERT_EQ(b.picture->isVisible, move >= 12) << move;
  }
  EXPECT_EQ(b.count, 13);  // a shown bubble still counts, to no effect
  t.inject(engine::TouchEvent::Ended, bx + f.g()._w, at.y);
}

TEST(CarWash, TheRinseAndDryMarkersHitAtKnownPointsOfTheVansFrame) {
  Fixture f;
  app::CarWashAdventure* s = f.open();
  ASSERT_NE(s, nullptr);
  CarWashController* c = s->wash().get();
  f.toBrush(c);
  f.soapAll(c);
  f.toShower(c);
  // Two bubbles at known spots of the van; the rinse marker lies 90 below the shower's origin.
  auto& bubbles = c->van()->sendSurfBubbles();
  bubbles[0].picture->setPosition(100, 40);
  bubbles[1].picture->setPosition(-100, 40);
  auto& t = f.h.engine->touch();
  engine::Point at = f.h.centreOf("shower");
  t.inject(engine::TouchEvent::Began, at.x, at.y);
  const engine::Point b0 = f.onVan(100, 40), b1 = f.onVan(-100, 40);
  t.inject(engine::TouchEvent::Moved, b0.x, b0.y - 90);
  EXPECT_TRUE(bubbles[0].isHided);
  t.inject(engine::TouchEvent::Moved, b1.x + 50, b1.y - 90);  // 50 across is out of reach
  EXPECT_FALSE(bubbles[1].isHided);
  t.inject(engine::TouchEvent::Moved, b1.x, b1.y - 90 - 50);  // and so is 50 up
  EXPECT_FALSE(bubbles[1].isHided);
  t.inject(engine::TouchEvent::Moved, b1.x + 49, b1.y - 90 + 49);
  EXPECT_TRUE(bubbles[1].isHided);
  t.inject(engine::TouchEvent::Ended, b1.x + 49, b1.y - 90 + 49);
  f.h.advance(900);
  f.rinseAll(c);
  f.toBlower(c);
  // A drop at a known spot; the dry marker lies at (-0.25 w, 150 - 0.66 h) from the blower's
  // origin, its size measured as it stands when the move arrives (waves out).
  auto& drops = c->van()->sendUpdatedWaterDrop();
  drops[0].picture->setPosition(120, -20);
  at = f.h.centreOf("blower");
  t.inject(engine::TouchEvent::Began, at.x, at.y);
  f.h.advance(400);
  auto [bw, bh] = c->blower()->drawingSize();
  const engine::Point d0 = f.onVan(120, -20);
  t.inject(engine::TouchEvent::Moved, d0.x + 0.25f * bw, d0.y - 150 + 0.66f * bh);
  EXPECT_TRUE(drops[0].isHided);
  t.inject(engine::TouchEvent::Ended, d0.x, d0.y);
}

TEST(CarWash, TheBlowersWavesSwingOutThenFourDegreesOver300msAndBackOver200ms) {
  Fixture f;
  app::CarWashAdventure* s = f.open();
  ASSERT_NE(s, nullptr);
  CarWashController* c = s->wash().get();
  f.toBrush(c);
  f.soapAll(c);
  f.toShower(c);
  f.rinseAll(c);
  f.toBlower(c);
  const auto& wave = c->blower()->waves().at(0);  // row 1: x 35, y -62, turns to 27, 14 lower
  const float startX = wave->x, width = wave->width();
  EXPECT_FLOAT_EQ(startX, 35);
  engine::Point at = f.h.centreOf("blower");
  auto& t = f.h.engine->touch();
  t.inject(engine::TouchEvent::Began, at.x, at.y);
  // The rotation frame by frame for two seconds: the turn out to 27, then peaks at 31 and
  // troughs at 27, rising over 300 ms and falling over 200 ms (to within a frame).
  std::vector<std::pair<engine::Ms, float>> seen;
  for (engine::Ms ms = 0; ms <= 2000; ++ms) {
    if (seen.empty() || seen.back().second != wave->rotation) seen.push_back({ms, wave->rotation});
    f.h.advance(1);
  }
  EXPECT_NEAR(wave->x, startX - 0.85f * width, 0.01);
  EXPECT_NEAR(wave->y, -62 + 14, 0.01);
  std::vector<engine::Ms> peaks, troughs;
  for (auto& [ms, r] : seen) {
    if (std::fabs(r - 31) < 0.01) peaks.push_back(ms);
    if (std::fabs(r - 27) < 0.01) troughs.push_back(ms);
  }
  ASSERT_GE(peaks.size(), 3u);
  ASSERT_GE(troughs.size(), 3u);
  EXPECT_NEAR(static_cast<double>(troughs[0]), 300, 34);  // turned out
  for (size_t k = 0; k + 1 < peaks.size() && k + 1 < troughs.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(static_cast<double>(peaks[k] - troughs[k]), 300, 34);
    EXPECT_NEAR(static_cast<double>(troughs[k + 1] - peaks[k]), 200, 34);
  }
  t.inject(engine::TouchEvent::Ended, at.x, at.y);
  EXPECT_FLOAT_EQ(wave->x, 35);
  EXPECT_FLOAT_EQ(wave->y, -62);
  EXPECT_FLOAT_EQ(wave->rotation, 0);
}

TEST(CarWash, AStopAnywhereLeavesNothingToSoundMoveOrStartAndTheNextVisitStartsAfresh) {
  enum Moment { Waiting, DrivingIn, VanWash, ToolHeld, Sparkle, HandOver, Intro, Number };
  for (Moment m : {Waiting, DrivingIn, VanWash, ToolHeld, Sparkle, HandOver, Intro, Number}) {
    SCOPED_TRACE(m);
    Fixture f;
    app::CarWashAdventure* s = f.open();
    ASSERT_NE(s, nullptr);
    // Held here: the scene and its widgets go once it has hidden.
    std::shared_ptr<CarWashController> c = s->wash();
    std::shared_ptr<app::CargoCaravanController> cargo = s->cargo();
    switch (m) {
      case Waiting:
        f.h.advance(500);
        break;
      case DrivingIn:
        f.h.advance(4000);
        break;
      case VanWash:
        ASSERT_TRUE(f.until([&] { return c->entry()->arm()->rotation == 0 && c->van()->x == 0; }));
        f.h.advance(1600);  // the arm is down, "van_wash" plays
        break;
      case ToolHeld: {
        f.toBrush(c.get());
        engine::Point at = f.h.centreOf("brush");
        f.h.engine->touch().inject(engine::TouchEvent::Began, at.x, at.y);
        break;
      }
      default:
        f.toBrush(c.get());
        f.soapAll(c.get());
        f.toShower(c.get());
        f.rinseAll(c.get());
        f.toBlower(c.get());
        f.dryAll(c.get());
        if (m == Sparkle) {
          ASSERT_TRUE(f.until([&] { return c->van()->stars().at(0)->alpha > 0; }, 5000));
          f.h.advance(300);
          break;
        }
        // The exit barrier is down again and the van gone: the hand-over has begun.
        ASSERT_TRUE(
            f.until([&] { return c->van()->x < -f.g()._w && c->exitBarrier()->arm()->rotation == 0; }));
        if (m == HandOver) {
          f.h.advance(500);
          break;
        }
        f.toCargo(s);
        if (m == Intro) {
          f.h.advance(3000);
          break;
        }
        ASSERT_TRUE(f.until([&] { return cargo->touchOpen(); }));
        {
          engine::Point from = f.h.centreOf("item_1"), to = f.h.centreOf("slot_1");
          auto& t = f.h.engine->touch();
          t.inject(engine::TouchEvent::Began, from.x, from.y);
          t.inject(engine::TouchEvent::Moved, to.x, to.y);
          t.inject(engine::TouchEvent::Ended, to.x, to.y);
        }
        f.h.advance(300);
        break;
    }
    const bool cargoShown = cargo->isVisible;
    const float entryArm = c->entry()->arm()->rotation, exitArm = c->exitBarrier()->arm()->rotation;
    const float brushY = c->brush()->y;
    // A second finger is ignored while a tool is held: that visit is left the way the system's
    // back key leaves it.
    if (m == ToolHeld) {
      f.h.s().GameController->goBackToFirstParentGame();
    } else {
      ASSERT_TRUE(f.h.tap("home"));
    }
    const size_t plays = f.h.audio().plays().size();
    f.h.audio().finish(kInstruction);
    f.h.advance(60000);
    EXPECT_EQ(f.h.scene(), "scene.MainScrollMenu");
    EXPECT_EQ(f.h.audio().plays().size(), plays);
    EXPECT_FLOAT_EQ(c->entry()->arm()->rotation, entryArm);
    EXPECT_FLOAT_EQ(c->exitBarrier()->arm()->rotation, exitArm);
    EXPECT_FLOAT_EQ(c->brush()->y, brushY);
    EXPECT_EQ(cargo->isVisible, cargoShown);
    EXPECT_TRUE(c->stopped());
    EXPECT_TRUE(cargo->stopped());
    EXPECT_EQ(f.h.engine->runtime().liveCountsUnder(*c).total(), 0u);
    EXPECT_EQ(f.h.engine->runtime().liveCountsUnder(*cargo).total(), 0u);
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
    if (m != Number) continue;
    // The next visit starts from waiting, and its first item loaded shows and speaks 1.
    app::CarWashAdventure* again = f.open();
    ASSERT_NE(again, nullptr);
    CarWashController* c2 = again->wash().get();
    EXPECT_FALSE(again->cargo()->isVisible);
    EXPECT_GT(c2->van()->x, f.g()._w);
    EXPECT_LT(c2->brush()->y, -f.g()._h);
    f.toBrush(c2);
    f.soapAll(c2);
    f.toShower(c2);
    f.rinseAll(c2);
    f.toBlower(c2);
    f.dryAll(c2);
    f.toCargo(again);
    auto* cargo2 = again->cargo().get();
    ASSERT_TRUE(f.until([&] { return cargo2->touchOpen(); }));
    EXPECT_EQ(cargo2->runningCount(), 1);
    f.h.audio().clear();
    engine::Point from = f.h.centreOf("item_1"), to = f.h.centreOf("slot_1");
    auto& t = f.h.engine->touch();
    t.inject(engine::TouchEvent::Began, from.x, from.y);
    t.inject(engine::TouchEvent::Moved, to.x, to.y);
    t.inject(engine::TouchEvent::Ended, to.x, to.y);
    f.h.advance(700);
    EXPECT_TRUE(cargo2->numbers().at(0)->isVisible);
    bool spoke1 = false;
    for (auto& p : f.h.audio().plays()) spoke1 = spoke1 || p.name == "assets/sounds/numbers/number_1.mp3";
    EXPECT_TRUE(spoke1);
  }
}
