// The aqua boat in the real app on the virtual clock: the gate's timeline of the first and a
// later round, where the fruits land, the clouds' counts over many seeds, every level played by
// tapping clouds by id back to the menu, a stop at any moment leaving nothing to fire, sound or
// report, and a pictures' list that cannot be used leaving for the menu.

#include <gtest/gtest.h>

#include <set>

#include "app/Services.hpp"
#include "app/scene/Fun/AquaBoatAdventureActivity.hpp"
#include "app/sceneWidgets/AquaBoatAdventure/AquaBoatController.hpp"
#include "app/utilities/utilities.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"

using app::AquaBoatController;

namespace {

constexpr const char* kScene = "scene.Fun.AquaBoatAdventureActivity";
const std::string kWrong = "assets/sounds/effect/wrong.mp3";
const std::string kCorrect = "assets/sounds/effect/correct.mp3";
const std::string kTask = "assets/sounds/instructions/tap_the_cloud_which_match_boat.mp3";
const std::set<std::string> kPraise = {"assets/sounds/praise/keep_up_the_good_work.mp3",
                                       "assets/sounds/praise/you_got_it.mp3",
                                       "assets/sounds/praise/keep_going.mp3"};

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5, std::map<std::string, std::string> resources = {})
      : ActivityFixture("fun_adventures_game", {"aqua_boat_adventure_game"}, levels, std::move(resources)) {}
  AquaBoatController* open() {
    auto* s = openScene<app::AquaBoatAdventureActivity>("aqua_boat_adventure_game", kScene);
    return s ? s->boats() : nullptr;
  }
  static bool boatsStopped(AquaBoatController* c) {
    if (c->boatCount() == 0) return false;
    int present = 0;
    for (auto& l : c->sea()->layers()) present += l->objPresentOnScreen();
    return present == c->boatCount();
  }
  // The cloud whose fruits match the boats, and one that does not.
  static int rightCloud(AquaBoatController* c) {
    for (auto& cl : c->clouds()->clouds())
      if (cl->numOfFruits() == c->boatCount()) return cl->cloudId();
    return 0;
  }
  static int wrongCloud(AquaBoatController* c) {
    for (auto& cl : c->clouds()->clouds())
      if (cl->numOfFruits() != c->boatCount()) return cl->cloudId();
    return 0;
  }
  // A touch that begins and ends on the cloud's centre at once, without running the clock.
  bool tapCloud(int id) {
    const std::string name = "cloud_" + std::to_string(id);
    if (!testsupport::shownById(*h.engine, name)) return false;
    const engine::Point at = h.centreOf(name);
    h.engine->touch().inject(engine::TouchEvent::Began, at.x, at.y);
    h.engine->touch().inject(engine::TouchEvent::Ended, at.x, at.y);
    return true;
  }
  size_t praises() {
    size_t n = 0;
    for (auto& p : h.audio().plays()) n += kPraise.count(p.name);
    return n;
  }
};

}  // namespace

TEST(AquaBoatAdventure, GateAndRoundTimelineOfTheFirstAndALaterRound) {
  Fixture f(3);
  AquaBoatController* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_GE(f.msUntil([&] { return Fixture::boatsStopped(c); }), 0);
  EXPECT_EQ(f.plays(kTask), 1u);
  // Rows: ms after the boats stopped, the clouds' touch state, the whole gate.
  struct Row {
    engine::Ms at;
    bool down, open;
  };
  const Row first[] = {
      {0, false, false}, {760, false, false}, {840, true, false}, {2490, true, false}, {2510, true, true}};
  engine::Ms now = 0;
  for (const Row& r : first) {
    SCOPED_TRACE(testing::Message() << "round 1, +" << r.at << " ms");
    // Taps before the gate opens say nothing and change nothing.
    const size_t plays = f.h.audio().plays().size();
    if (!r.open) {
      ASSERT_TRUE(f.tapCloud(Fixture::rightCloud(c)));
      ASSERT_TRUE(f.tapCloud(Fixture::wrongCloud(c)));
      EXPECT_EQ(f.h.audio().plays().size(), plays);
    }
    f.h.advance(r.at - now);
    now = r.at;
    EXPECT_EQ(c->clouds()->touchState(), r.down);
    EXPECT_EQ(c->clouds()->touchOpen(), r.open);
  }
  // Wrong taps without limit: "wrong" each time, the gate stays open.
  for (int i = 1; i <= 6; ++i) {
    ASSERT_TRUE(f.tapCloud(Fixture::wrongCloud(c)));
    EXPECT_EQ(f.plays(kWrong), static_cast<size_t>(i));
    EXPECT_TRUE(c->clouds()->touchOpen());
  }
  EXPECT_EQ(f.praises(), 0u);
  ASSERT_TRUE(f.tapCloud(Fixture::rightCloud(c)));
  EXPECT_EQ(f.plays(kCorrect), 1u);
  EXPECT_FALSE(c->clouds()->touchOpen());
  // A second tap on any cloud does nothing.
  ASSERT_TRUE(f.tapCloud(Fixture::wrongCloud(c)));
  ASSERT_TRUE(f.tapCloud(Fixture::rightCloud(c)));
  EXPECT_EQ(f.plays(kWrong), 6u);
  EXPECT_EQ(f.plays(kCorrect), 1u);
  const engine::Ms toReport = f.msUntil([&] { return c->roundsReported() == 1; });
  EXPECT_NEAR(static_cast<double>(toReport), 5450, 40);
  EXPECT_EQ(f.h.scene(), kScene);

  // The next round: the gate opens as soon as the clouds are down, 800 ms after the boats stop.
  ASSERT_GE(f.msUntil([&] { return Fixture::boatsStopped(c); }), 0);
  EXPECT_FALSE(c->clouds()->touchOpen());
  f.h.advance(760);
  EXPECT_FALSE(c->clouds()->touchOpen());
  f.h.advance(80);
  EXPECT_TRUE(c->clouds()->touchOpen());
  EXPECT_EQ(f.plays(kTask), 1u);  // the task is spoken once a visit
}

TEST(AquaBoatAdventure, EachRoundHasCountsOneTwoThreeOfOneFruitAndFruitsLandLeftOfTheirBoats) {
  std::set<int> boatCounts, layersForOne;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Fixture f(2);
    f.h.s().utility->seed(seed);
    AquaBoatController* c = f.open();
    ASSERT_NE(c, nullptr);
    ASSERT_GE(f.msUntil([&] { return c->clouds()->touchOpen(); }), 0);
    std::multiset<int> counts;
    std::set<std::string> pictures;
    for (auto& cl : c->clouds()->clouds()) {
      counts.insert(cl->numOfFruits());
      ASSERT_EQ(cl->fruits()->fruits().size(), static_cast<size_t>(cl->numOfFruits()));
      for (auto& fr : cl->fruits()->fruits()) pictures.insert(fr->picture()->name());
    }
    EXPECT_EQ(counts, (std::multiset<int>{1, 2, 3}));
    EXPECT_EQ(pictures.size(), 1u);
    boatCounts.insert(c->boatCount());
    const std::vector<engine::Point> boats = c->sea()->getBoatPosition();
    ASSERT_EQ(boats.size(), static_cast<size_t>(c->boatCount()));
    if (c->boatCount() == 1) {
      for (auto& l : c->sea()->layers())
        if (l->objPresentOnScreen()) layersForOne.insert(l->layerIndex());
    }
    const int right = Fixture::rightCloud(c);
    app::FruitsCloud* cloud = c->clouds()->cloud(right);
    ASSERT_TRUE(f.tapCloud(right));
    f.h.advance(1250);
    for (size_t k = 0; k < boats.size(); ++k) {
      auto& fruit = cloud->fruits()->fruits()[k];
      const engine::Point at = fruit->localToContent(0, 0);
      EXPECT_NEAR(at.x, boats[k].x - 50, 0.5) << "fruit " << k + 1;
      EXPECT_NEAR(at.y, boats[k].y, 0.5) << "fruit " << k + 1;
      EXPECT_FALSE(fruit->picture()->isVisible);
    }
    // Every present boat carries the fruit where it landed.
    for (auto& l : c->sea()->layers()) {
      if (!l->objPresentOnScreen()) continue;
      ASSERT_NE(l->fruitOnBoard(), nullptr);
      EXPECT_EQ(l->fruitOnBoard()->name(), *pictures.begin());
      EXPECT_FLOAT_EQ(l->fruitOnBoard()->x, -50);
    }
  }
  EXPECT_EQ(boatCounts, (std::set<int>{1, 2, 3}));
  EXPECT_GE(layersForOne.size(), 2u);  // a lone boat is not always on one layer
}

TEST(AquaBoatAdventure, EveryLevelPlayedByTappingCloudsThenTheMenu) {
  for (int levels : {1, 5}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Fixture f(levels);
    AquaBoatController* c = f.open();
    ASSERT_NE(c, nullptr);
    for (int round = 1; round <= levels; ++round) {
      ASSERT_GE(f.msUntil([&] { return c->clouds()->touchOpen(); }), 0) << "round " << round;
      if (round == 1) {
        EXPECT_EQ(f.praises(), 0u);
      }
      // Tapping every cloud in turn, as the script does: the right one ends the round.
      for (int id = 1; id <= 3 && c->clouds()->touchOpen(); ++id) ASSERT_TRUE(f.tapCloud(id));
      EXPECT_FALSE(c->clouds()->touchOpen());
      if (round < levels) {
        ASSERT_GE(f.msUntil([&] { return c->roundsReported() == round; }), 0);
      }
    }
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu", 15000));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
    EXPECT_EQ(f.plays(kTask), 1u);
    EXPECT_EQ(f.plays("assets/sounds/instructions/get_ready_for_fun_adventure.mp3"), 1u);
  }
}

TEST(AquaBoatAdventure, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  // Moments: ms from the scene's start, or (rightTap) ms after the first round's right tap.
  struct Moment {
    bool afterRightTap;
    engine::Ms after;
  };
  const Moment moments[] = {{false, 0},    {false, 1400}, {false, 2500}, {false, 4600}, {false, 5000},
                            {false, 6500}, {true, 0},     {true, 600},   {true, 1500},  {true, 3000},
                            {true, 4900},  {true, 5300},  {true, 5600},  {true, 7000}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << (m.afterRightTap ? "after the right tap " : "from the start ")
                                    << m.after);
    Fixture f(3);
    AquaBoatController* c = f.open();
    ASSERT_NE(c, nullptr);
    if (m.afterRightTap) {
      ASSERT_GE(f.msUntil([&] { return c->clouds()->touchOpen(); }), 0);
      ASSERT_TRUE(f.tapCloud(Fixture::rightCloud(c)));
    }
    f.h.advance(m.after);
    f.stopAndExpectSilence(*c, 30000);
    EXPECT_EQ(f.h.scene(), kScene);
  }
}

TEST(AquaBoatAdventure, AListThatCannotBeUsedIsNamedAndTheScreenLeavesForTheMenu) {
  const std::string file = "sceneWidgets/AquaBoatAdventure/FruitsData.json";
  const std::string twoLayers =
      R"({"waterLayers":[{"path":"assets/aqua_boat_adventure/back_layer.png","width":1500,"height":340},)"
      R"({"path":"assets/aqua_boat_adventure/middle_layer.png","width":1500,"height":340}],)"
      R"("fruits":[{"path":"assets/aqua_boat_adventure/fruits_img_assets/kiwi.png","width":50,"height":50}]})";
  const std::string noFruit =
      R"({"waterLayers":[{"path":"assets/aqua_boat_adventure/back_layer.png","width":1500,"height":340},)"
      R"({"path":"assets/aqua_boat_adventure/middle_layer.png","width":1500,"height":340},)"
      R"({"path":"assets/aqua_boat_adventure/front_layer.png","width":1500,"height":340}],)"
      R"("fruits":[{"path":"assets/aqua_boat_adventure/fruits_img_assets/no_such_fruit.png","width":50,"height":50}]})";
  struct Case {
    const char* name;
    std::string content;
    const char* line;  // part of the console line
  };
  const Case cases[] = {{"malformed", "{\"waterLayers\": [", "not JSON"},
                        {"not a table", "[1, 2, 3]", "not a table"},
                        {"two water layers", twoLayers, "three usable waterLayers"},
                        {"no usable fruit", noFruit, "no_such_fruit.png is missing"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f(3, {{file, k.content}});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(f.h.tapAndSettle("aqua_boat_adventure_game"));
    const bool left = f.h.advanceUntilScene("scene.MainScrollMenu", 3000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(left);
    EXPECT_NE(err.find(k.line), std::string::npos) << err;
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
  }
}
