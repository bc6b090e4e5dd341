// The coloured train in the real app on the virtual clock: every level played from the menu
// thumbnail by dragging objects by id, coaches that carry the objects' colours over many seeds,
// the first round's 5000 ms gate, a wrong drop flying back, and a stop at any moment leaving
// nothing to fire, sound or report; and its script through the built binary.

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

#include "app/Services.hpp"
#include "app/scene/Colors/ColoredTrainActivity.hpp"
#include "app/sceneWidgets/TrainAdventure/ColouredTrainController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/headless/Driver.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"

using app::ColouredTrainController;

namespace {

constexpr const char* kScene = "scene.Colors.ColoredTrainActivity";

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5) : ActivityFixture("colours_game", {"colour_train_adventure"}, levels) {}
  ColouredTrainController* open() {
    auto* s = openScene<app::ColoredTrainActivity>("colour_train_adventure", kScene);
    return s ? s->train() : nullptr;
  }
  size_t placed(ColouredTrainController* c) {
    size_t n = 0;
    for (auto& o : c->objects()) n += o->isCompleted;
    return n;
  }
  // Drags an object still waiting into its coach and waits for the reward (or the round's end).
  bool placeOne(ColouredTrainController* c) {
    const int reported = c->roundsReported();
    const size_t before = placed(c);
    if (!run("dragid object_(\\w+) coach_$1 200").empty()) return false;
    if (placed(c) != before + 1) return false;
    if (before + 1 == 3) return until([&] { return c->roundsReported() > reported; }, 15000);
    return until([&] { return c->touchOpen(); }, 4000);
  }
};

}  // namespace

TEST(ColoredTrain, PlaysEveryLevelFromTheThumbnailAndReturnsToTheMenu) {
  for (int levels : {1, 3}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Fixture f(levels);
    ColouredTrainController* c = f.open();
    ASSERT_NE(c, nullptr);
    for (int round = 1; round <= levels; ++round) {
      ASSERT_TRUE(f.until([&] { return c->touchOpen(); })) << "round " << round;
      for (int k = 0; k < 3; ++k) ASSERT_TRUE(f.placeOne(c)) << "object " << k;
      EXPECT_EQ(c->roundsReported(), round);
    }
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu"));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
    EXPECT_EQ(f.plays("assets/sounds/instructions/drag_object_in_train_coach.mp3"), 1u);
    EXPECT_EQ(f.plays("assets/sounds/effect/zova_yay_effect.mp3"), static_cast<size_t>(levels));
  }
}

TEST(ColoredTrain, TheCoachesCarryExactlyTheObjectsColours) {
  Fixture f(1);
  ColouredTrainController* c = f.open();
  ASSERT_NE(c, nullptr);
  int sameOrder = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    f.h.s().utility->seed(seed);
    c->generateTrain();
    ASSERT_EQ(c->objects().size(), 3u);
    ASSERT_EQ(c->bogies().size(), 3u);
    std::multiset<std::string> objects, coaches;
    std::vector<std::string> o, b;
    for (auto& x : c->objects()) objects.insert(x->tag()), o.push_back(x->tag());
    for (auto& x : c->bogies()) coaches.insert(x->tag()), b.push_back(x->tag());
    EXPECT_EQ(objects, coaches);
    EXPECT_EQ(std::set<std::string>(o.begin(), o.end()).size(), 3u);
    sameOrder += o == b;
  }
  EXPECT_LT(sameOrder, 200);  // drawn independently: mostly another order
}

TEST(ColoredTrain, TheFirstRoundOpensFiveSecondsAfterTheLastPopInAndAWrongDropFliesBack) {
  Fixture f(2);
  ColouredTrainController* c = f.open();
  ASSERT_NE(c, nullptr);
  const std::string howTo = "assets/sounds/instructions/drag_object_in_train_coach.mp3";
  // Touches during the arrival do nothing.
  f.h.advance(3000);
  EXPECT_EQ(f.run("dragid object_(\\w+) coach_$1 60"), "");
  EXPECT_EQ(f.placed(c), 0u);
  ASSERT_TRUE(f.until([&] { return f.plays(howTo) == 1; }));
  EXPECT_FALSE(c->touchOpen());
  f.h.advance(4960);
  EXPECT_FALSE(c->touchOpen());
  f.h.advance(80);
  ASSERT_TRUE(c->touchOpen());
  // Over another colour's coach: "wrong", back where it was picked up in 200 ms, and it can go again.
  std::shared_ptr<app::ColouredObject> o = c->objects().front();
  std::string other;
  for (auto& b : c->bogies())
    if (b->tag() != o->tag()) other = b->id;
  const float x0 = o->x, y0 = o->y;
  ASSERT_EQ(f.run("dragid " + o->id + " " + other + " 200"), "");
  EXPECT_FALSE(o->isCompleted);
  EXPECT_FALSE(c->touchOpen());
  EXPECT_EQ(f.plays("assets/sounds/effect/wrong.mp3"), 1u);
  f.h.advance(240);
  EXPECT_FLOAT_EQ(o->x, x0);
  EXPECT_FLOAT_EQ(o->y, y0);
  EXPECT_TRUE(c->touchOpen());
}

TEST(ColoredTrain, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  // Moments: the intro, the arrival, the pop-ins, the instruction's wait, play, a right drop's
  // move and stars, the celebration's two waits, the departure and the report's wait.
  struct Moment {
    int placed;
    engine::Ms after;
  };
  const Moment moments[] = {{0, 0},    {0, 700},   {0, 2500}, {0, 5400}, {0, 6200},
                            {0, 8000}, {0, 12000}, {1, 100},  {1, 450},  {1, 1500},
                            {3, 200},  {3, 1500},  {3, 3500}, {3, 6000}, {3, 8000}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << "placed " << m.placed << ", then " << m.after << " ms");
    Fixture f(3);
    ColouredTrainController* c = f.open();
    ASSERT_NE(c, nullptr);
    if (m.placed > 0) {
      ASSERT_TRUE(f.until([&] { return c->touchOpen(); }));
      for (int k = 0; k + 1 < m.placed; ++k) ASSERT_TRUE(f.placeOne(c));
      ASSERT_EQ(f.run("dragid object_(\\w+) coach_$1 60"), "");
    }
    f.h.advance(m.after);
    f.stopAndExpectSilence(*c);
  }
}

TEST(ColoredTrainScript, EveryRoundPlayedByIdFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "train_rounds.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Colors.ColoredTrainActivity\n"
            "scene: scene.MainScrollMenu\n");
}

TEST(ColoredTrain, WhatRunsUnderTheControllerAtEachReportStaysFlatFromRoundToRound) {
  Fixture f(6);
  engine::Runtime& rt = f.h.engine->runtime();
  ColouredTrainController* c = f.open();
  ASSERT_NE(c, nullptr);
  std::vector<engine::LiveCounts> atReport;
  for (int round = 1; round <= 5; ++round) {
    ASSERT_TRUE(f.until([&] { return c->touchOpen(); })) << "round " << round;
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(f.placeOne(c)) << "object " << k;
    atReport.push_back(rt.liveCountsUnder(*c));
    std::cout << "train, after round " << round << ": " << atReport.back().timers << " timers, "
              << atReport.back().transitions << " transitions\n";
  }
  EXPECT_EQ(atReport.front(), atReport.back());
}
