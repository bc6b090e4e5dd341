// The colour road trip in the real app on the virtual clock: every level played from the menu
// thumbnail by dragging the kid of the van's colour by id, the bench and the replacement kid over
// many seeds, the first van's instruction, hint hand and 2300 ms gate, the drop window of 200,
// a wrong kid flying back, the lower wait of a van that has made a trip, and a stop at any moment
// leaving nothing to fire, sound or report; and its script through the built binary.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

#include "app/Geometry.hpp"
#include "app/Services.hpp"
#include "app/scene/Colors/ColorRoadTripActivity.hpp"
#include "app/sceneWidgets/ColorRoadTrip/RoadTripColourMatchGame.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/HintHand/HintHand.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/input/Touch.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using app::Bus;
using app::ColouredController;
using app::Kid;
using app::RoadTripColourMatchGame;

namespace {

constexpr const char* kScene = "scene.Colors.ColorRoadTripActivity";
const std::string kHowTo = "assets/sounds/instructions/drag_kid_intruction.mp3";

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5) : ActivityFixture("colours_game", {"colorful_road_trip_game"}, levels) {}
  RoadTripColourMatchGame* open() {
    auto* s = openScene<app::ColorRoadTripActivity>("colorful_road_trip_game", kScene);
    return s ? s->roadTrip() : nullptr;
  }
  // The van on screen, standing, once the gate is open.
  Bus* waitForVan(RoadTripColourMatchGame* c) {
    if (!until([&] { return c->touchOpen(); })) return nullptr;
    return &c->inner()->getCurrentBus();
  }
  // A touch from the kid's middle to a point where the lifted kid's picture centre lands at
  // (dx, dy) from the van's picture centre, then let go.
  void dropAt(Kid& k, Bus& b, float dx, float dy) {
    engine::Point from = app::DragToTarget::pictureCentre(*k.picture());
    engine::Point to = app::DragToTarget::pictureCentre(*b.picture());
    // Lifted to 1.2 about its feet, the kid's middle is 0.2 x 95 above the finger's point.
    const float lift = (Kid::upScale - 1) * 0.5f * k.height();
    touch(engine::TouchEvent::Began, from.x, from.y);
    h.advance(40);
    touch(engine::TouchEvent::Moved, to.x + dx, to.y + dy + lift);
    h.advance(40);
    touch(engine::TouchEvent::Ended, to.x + dx, to.y + dy + lift);
  }
};

std::set<int> benchOf(const ColouredController& c) {
  auto v = c.getVisibleIndexes();
  return {v.begin(), v.end()};
}

}  // namespace

TEST(ColorRoadTrip, PlaysEveryLevelFromTheThumbnailAndReturnsToTheMenu) {
  for (int levels : {1, 3}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Fixture f(levels);
    RoadTripColourMatchGame* c = f.open();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->inner(), nullptr);
    for (int round = 1; round <= levels; ++round) {
      Bus* van = f.waitForVan(c);
      ASSERT_NE(van, nullptr) << "round " << round;
      // The van on screen has the colour of a kid on the bench.
      EXPECT_EQ(benchOf(*c->inner()).count(van->index()), 1u);
      ASSERT_EQ(f.runPrinting("dragid kid_(\\w+) van_$1 300"), "");
      ASSERT_TRUE(f.until([&] { return c->roundsReported() == round; }, 12000));
      // The report comes once the trip is cleaned up: no rocking kid left in the van.
      if (round < levels) {
        EXPECT_EQ(van->seatedKid(), nullptr);
      }
    }
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu"));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
    EXPECT_EQ(f.plays(kHowTo), 1u);
    EXPECT_EQ(f.plays("assets/sounds/instructions/welcome_to_the_road_trip.mp3"), 1u);
  }
}

TEST(ColorRoadTrip, TheBenchHoldsThreeColoursAndTheNewKidIsNoneOfThem) {
  Fixture f(1);
  const app::WidgetContext& ctx = *f.h.s().widgets;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    f.h.s().utility->seed(seed);
    auto c = RoadTripColourMatchGame::init(ctx, {});
    ColouredController& in = *c->inner();
    std::set<int> bench = benchOf(in);
    ASSERT_EQ(bench.size(), 3u) << "seed " << seed;
    for (int round = 0; round < 6; ++round) {
      const int delivered = *std::next(bench.begin(), f.h.s().utility->randomInt(0, 2));
      in.setCurrentIndex(delivered);
      in.onMoveOutComplete();
      std::set<int> next = benchOf(in);
      ASSERT_EQ(next.size(), 3u);
      std::set<int> fresh;
      std::set_difference(next.begin(), next.end(), bench.begin(), bench.end(),
                          std::inserter(fresh, fresh.end()));
      ASSERT_EQ(fresh.size(), 1u);
      EXPECT_EQ(next.count(delivered), 0u);
      // It takes the delivered kid's bench place.
      EXPECT_FLOAT_EQ(in.kid(*fresh.begin()).intialX, in.kid(delivered).intialX);
      bench = next;
    }
    c->stop();
  }
}

TEST(ColorRoadTrip, TheFirstVanSpeaksShowsTheHandAndOpensTheGate2300msLater) {
  Fixture f(2);
  RoadTripColourMatchGame* c = f.open();
  ASSERT_NE(c, nullptr);
  // Touches while the bench fills and the van drives in do nothing.
  f.h.advance(3500);
  Kid& early = c->inner()->kid(c->inner()->getVisibleIndexes().front());
  const float ex = early.x;
  f.touch(engine::TouchEvent::Began, early.x, early.y - 95);
  f.h.advance(40);
  f.touch(engine::TouchEvent::Moved, 900, 300);
  f.touch(engine::TouchEvent::Ended, 900, 300);
  EXPECT_FLOAT_EQ(early.x, ex);
  EXPECT_EQ(f.plays("assets/sounds/effect/wrong.mp3"), 0u);
  ASSERT_TRUE(f.until([&] { return f.plays(kHowTo) == 1; }));
  ASSERT_NE(c->hintHand(), nullptr);
  EXPECT_EQ(c->hintHand()->points().startX, 280);
  EXPECT_FALSE(c->touchOpen());
  f.h.advance(2260);
  EXPECT_FALSE(c->touchOpen());
  f.h.advance(80);
  ASSERT_TRUE(c->touchOpen());
  ASSERT_NE(f.h.find(app::HintHand::kId), nullptr);

  // A kid of another colour over the van: no growth, "wrong", back on its bench place, the hand gone.
  Bus& van = c->inner()->getCurrentBus();
  Kid* other = nullptr;
  for (int i : c->inner()->getVisibleIndexes())
    if (i != van.index()) other = &c->inner()->kid(i);
  ASSERT_NE(other, nullptr);
  const float x0 = other->x, y0 = other->y;
  engine::Point from = app::DragToTarget::pictureCentre(*other->picture());
  engine::Point to = app::DragToTarget::pictureCentre(*van.picture());
  f.touch(engine::TouchEvent::Began, from.x, from.y);
  EXPECT_EQ(c->hintHand(), nullptr);
  EXPECT_EQ(f.h.find(app::HintHand::kId), nullptr);
  f.h.advance(40);
  f.touch(engine::TouchEvent::Moved, to.x, to.y);
  f.h.advance(60);
  EXPECT_FLOAT_EQ(van.xScale, 1);
  f.touch(engine::TouchEvent::Ended, to.x, to.y);
  EXPECT_EQ(f.plays("assets/sounds/effect/wrong.mp3"), 1u);
  EXPECT_FALSE(c->touchOpen());
  f.h.advance(240);
  EXPECT_FLOAT_EQ(other->x, x0);
  EXPECT_FLOAT_EQ(other->y, y0);
  EXPECT_TRUE(c->touchOpen());

  // The van that made a trip waits lower, and the next round's gate opens as its van stands.
  ASSERT_EQ(f.runPrinting("dragid kid_(\\w+) van_$1 300"), "");
  ASSERT_TRUE(f.until([&] { return c->roundsReported() == 1; }, 12000));
  EXPECT_FLOAT_EQ(van.y, f.h.s().geometry._H * ColouredController::kLaterWaitY);
  EXPECT_FALSE(van.isVisible);
  Bus* next = f.waitForVan(c);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(f.plays(kHowTo), 1u);
  EXPECT_EQ(c->hintHand(), nullptr);
}

TEST(ColorRoadTrip, TheKidOfTheVansColourIsTakenStrictlyWithin200) {
  struct Case {
    float dx, dy;
    bool taken;
  };
  const Case cases[] = {{199, 0, true},  {0, 199, true},  {-199, -199, true},
                        {200, 0, false}, {0, 200, false}, {-200, 50, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "at " << k.dx << ", " << k.dy);
    Fixture f(2);
    RoadTripColourMatchGame* c = f.open();
    ASSERT_NE(c, nullptr);
    Bus* van = f.waitForVan(c);
    ASSERT_NE(van, nullptr);
    Kid& kid = c->inner()->kid(van->index());
    f.dropAt(kid, *van, k.dx, k.dy);
    EXPECT_EQ(f.plays("assets/sounds/effect/correct.mp3"), k.taken ? 1u : 0u);
    EXPECT_EQ(f.plays("assets/sounds/effect/wrong.mp3"), k.taken ? 0u : 1u);
  }
}

TEST(ColorRoadTrip, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  // Moments: the intro, the bench filling, the drive-in, the instruction's wait, play, the seat,
  // the bounce, the wait before the drive-off, the stream, the drive-off, and in the second
  // round the new kid and its van.
  struct Moment {
    int delivered;
    engine::Ms after;
  };
  const Moment moments[] = {{0, 0},    {0, 500},  {0, 1800}, {0, 3500}, {0, 5200},
                            {0, 7000}, {1, 100},  {1, 500},  {1, 900},  {1, 1700},
                            {1, 2600}, {1, 4000}, {1, 6500}, {2, 100},  {2, 1200}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << "delivered " << m.delivered << ", then " << m.after << " ms");
    Fixture f(3);
    RoadTripColourMatchGame* c = f.open();
    ASSERT_NE(c, nullptr);
    for (int k = 0; k < m.delivered; ++k) {
      ASSERT_NE(f.waitForVan(c), nullptr);
      ASSERT_EQ(f.runPrinting("dragid kid_(\\w+) van_$1 60"), "");
      if (k + 1 < m.delivered) {
        ASSERT_TRUE(f.until([&] { return c->roundsReported() == k + 1; }, 12000));
      }
    }
    if (m.delivered == 2) {
      ASSERT_TRUE(f.until([&] { return c->roundsReported() == 2; }, 12000));
    }
    f.h.advance(m.after);
    f.stopAndExpectSilence(*c);
    EXPECT_EQ(f.h.find(app::HintHand::kId), nullptr);
  }
}

TEST(ColorRoadTripScript, EveryRoundPlayedByIdFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "road_trip_rounds.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Colors.ColorRoadTripActivity\n"
            "scene: scene.MainScrollMenu\n");
}

TEST(ColorRoadTrip, WhatRunsUnderTheControllerAtEachReportStaysFlatFromRoundToRound) {
  Fixture f(6);
  engine::Runtime& rt = f.h.engine->runtime();
  RoadTripColourMatchGame* c = f.open();
  ASSERT_NE(c, nullptr);
  std::vector<engine::LiveCounts> atReport;
  for (int round = 1; round <= 5; ++round) {
    ASSERT_NE(f.waitForVan(c), nullptr);
    ASSERT_EQ(f.runPrinting("dragid kid_(\\w+) van_$1 300"), "");
    ASSERT_TRUE(f.until([&] { return c->roundsReported() == round; }, 12000));
    atReport.push_back(rt.liveCountsUnder(*c));
    std::cout << "road trip, after round " << round << ": " << atReport.back().timers << " timers, "
              << atReport.back().transitions << " transitions\n";
  }
  EXPECT_EQ(atReport.front(), atReport.back());
}

TEST(ColorRoadTripScript, HomeDuringTheRewardLeavesForTheMenuAndNothingFollows) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "road_trip_home_during_reward.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Colors.ColorRoadTripActivity\n"
            "scene: scene.MainScrollMenu\n"
            "scene: scene.MainScrollMenu\n");
}
