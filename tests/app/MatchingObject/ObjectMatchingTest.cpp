// Object matching in the real app on the virtual clock: both activities played from their
// thumbnails by dragging every thing that belongs onto the target by id, the round's draw over
// many seeds (never the same target twice in a row, three places for two matches and four for
// three, a thing of two places matching either), the first gate waiting for the instruction's end
// however it ended, the target's spring, the odd thing refused and taken away, a stop at any
// moment, the set's limits at load and a set below them ending the visit; and the scripts through
// the built binary.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/Services.hpp"
#include "app/scene/Colors/MatchingObjectActivity.hpp"
#include "app/sceneWidgets/MatchingObject/ObjectMatchController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/headless/Driver.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using app::MatchingData;
using app::MatchingSet;
using app::ObjectMatchController;

namespace {

constexpr const char* kScene = "scene.Colors.MatchingObjectActivity";
constexpr int kInstruction = 2;  // the sound controller's instruction channel

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5)
      : ActivityFixture("colours_game", {"colour_matchup_game", "object_matching"}, levels) {}
  ObjectMatchController* open(const std::string& id) {
    auto* s = openScene<app::MatchingObjectActivity>(id, kScene);
    return s ? s->matching() : nullptr;
  }
  // Lets the instruction end as it plays, until the gate opens.
  bool untilOpen(ObjectMatchController* c) {
    return until([&] {
      h.audio().finish(kInstruction);
      return c->touchOpen();
    });
  }
  size_t matchingLeft(ObjectMatchController* c) {
    size_t n = 0;
    for (auto& a : c->answers())
      n += a->inPlay() && !c->questions().empty() && a->tag() == c->questions()[0]->tag();
    return n;
  }
};

}  // namespace

TEST(ObjectMatching, BothActivitiesPlayEveryLevelFromTheirThumbnailsAndReturnToTheMenu) {
  struct Case {
    const char* id;
    const char* instruction;
    const char* targetPrefix;  // a target of the set it plays
  };
  for (const Case& k :
       {Case{"colour_matchup_game", "color_match_instruction", "assets/object_matchup/color_tubes/"},
        Case{"object_matching", "object_match_instruction", "assets/object_matchup/objects/"}}) {
    for (int levels : {1, 3}) {
      SCOPED_TRACE(testing::Message() << k.id << ", " << levels << " levels");
      Fixture f(levels);
      ObjectMatchController* c = f.open(k.id);
      ASSERT_NE(c, nullptr);
      for (int round = 1; round <= levels; ++round) {
        ASSERT_TRUE(f.untilOpen(c)) << "round " << round;
        ASSERT_EQ(c->questions().size(), 1u);
        EXPECT_EQ(c->data().questionImg.front().spec.path.rfind(k.targetPrefix, 0), 0u);
        while (f.matchingLeft(c) > 0) {
          ASSERT_EQ(f.run("dragid thing_(\\w+)_\\d target_$1 200"), "");
          if (f.matchingLeft(c) > 0) {
            ASSERT_TRUE(f.until([&] { return c->touchOpen(); }, 3000));
          }
        }
        ASSERT_TRUE(f.until([&] { return c->roundsReported() == round; }, 4000));
      }
      EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu"));
      EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
      EXPECT_EQ(f.plays(std::string("assets/sounds/instructions/") + k.instruction + ".mp3"), 1u);
      EXPECT_EQ(f.plays("assets/sounds/effect/bubble_pop.mp3"), static_cast<size_t>(levels));
    }
  }
}

TEST(ObjectMatching, RoundsNeverRepeatTheTargetAndLayTheirThingsInThreeOrFourPlaces) {
  Fixture f(1);
  ObjectMatchController* c = f.open("object_matching");
  ASSERT_NE(c, nullptr);
  std::set<size_t> counts;
  bool twoTagged = false;
  std::string before;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    f.h.s().utility->seed(seed);
    c->start();
    f.h.advance(110);
    ASSERT_EQ(c->questions().size(), 1u);
    const std::string target = c->questions()[0]->tag();
    EXPECT_NE(target, before) << "seed " << seed;
    before = target;
    const size_t n = c->answers().size();
    counts.insert(n);
    ASSERT_TRUE(n == 3 || n == 4);
    std::multiset<float> xs;
    size_t matching = 0;
    for (auto& a : c->answers()) {
      xs.insert(a->x);
      EXPECT_FLOAT_EQ(a->y, ObjectMatchController::kThingsY);
      matching += a->tag() == target;
    }
    const std::multiset<float> places =
        n == 4 ? std::multiset<float>{-375, -125, 125, 375} : std::multiset<float>{-350, 0, 350};
    EXPECT_EQ(xs, places);
    EXPECT_EQ(matching, n - 1);
    // A thing of two places matches the target it shares.
    for (size_t i = 0; i < c->data().answerImg.size(); ++i) {
      const auto& thing = c->data().answerImg[i];
      if (thing.tags.size() > 1 && thing.belongsTo(target)) twoTagged = true;
    }
  }
  EXPECT_EQ(counts, (std::set<size_t>{3, 4}));
  EXPECT_TRUE(twoTagged);
}

TEST(ObjectMatching, TheFirstGateOpensWhenTheInstructionEndsEvenWhenItIsCut) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "played to its end");
    Fixture f(2);
    ObjectMatchController* c = f.open("colour_matchup_game");
    ASSERT_NE(c, nullptr);
    const std::string howTo = "assets/sounds/instructions/color_match_instruction.mp3";
    ASSERT_TRUE(f.until([&] { return f.plays(howTo) == 1; }));
    f.h.advance(10000);
    EXPECT_FALSE(c->touchOpen());  // however long it speaks
    if (cut) {
      f.h.audio().stop(kInstruction);
    } else {
      f.h.audio().finish(kInstruction);
    }
    f.h.advance(40);
    EXPECT_TRUE(c->touchOpen());
  }
}

TEST(ObjectMatching, TheTargetSpringsAndTheOddThingIsRefusedThenTakenAway) {
  Fixture f(2);
  ObjectMatchController* c = f.open("colour_matchup_game");
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(f.untilOpen(c));
  auto target = c->questions()[0];
  std::shared_ptr<app::AnswerObject> odd;
  for (auto& a : c->answers())
    if (a->tag() != target->tag()) odd = a;
  ASSERT_NE(odd, nullptr);
  // The odd thing right on the target: "wrong", back to its place, and the gate opens again.
  const float x0 = odd->x;
  ASSERT_EQ(f.run("dragid " + odd->id + " " + target->id + " 200"), "");
  EXPECT_EQ(f.plays("assets/sounds/effect/wrong.mp3"), 1u);
  f.h.advance(240);
  EXPECT_FLOAT_EQ(odd->x, x0);
  ASSERT_TRUE(c->touchOpen());
  // A right drop: the spring shows although every target is set back to rest as the drop ends.
  ASSERT_EQ(f.run("dragid thing_(\\w+)_\\d target_$1 200"), "");
  EXPECT_EQ(f.plays("assets/sounds/effect/correct.mp3"), 1u);
  f.h.advance(34);
  EXPECT_LT(target->xScale, 0.95f);
  EXPECT_TRUE(target->springing());
  while (f.matchingLeft(c) > 0) {
    ASSERT_TRUE(f.until([&] { return c->touchOpen(); }, 3000));
    ASSERT_EQ(f.run("dragid thing_(\\w+)_\\d target_$1 200"), "");
  }
  // 400 ms to the check, 300 ms before the shrink, 400 ms of shrinking, 1000 ms to the report.
  f.h.advance(1000);
  EXPECT_EQ(f.plays("assets/sounds/effect/bubble_pop.mp3"), 1u);
  EXPECT_EQ(c->roundsReported(), 0);
  ASSERT_TRUE(f.until([&] { return c->roundsReported() == 1; }, 1500));
  EXPECT_FALSE(odd->inPlay());
}

TEST(ObjectMatching, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  // Moments: the round's delay, the pop-ins, the target's pop-in, the instruction, play, a right
  // drop's spring, the check, the odd thing's shrink and the wait before the report.
  struct Moment {
    bool played;  // every matching thing placed first
    engine::Ms after;
  };
  const Moment moments[] = {{false, 0},    {false, 50},   {false, 250}, {false, 700}, {false, 1150},
                            {false, 1450}, {false, 3000}, {true, 0},    {true, 200},  {true, 420},
                            {true, 650},   {true, 800},   {true, 1150}, {true, 1600}, {true, 2050}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << (m.played ? "won" : "playing") << ", then " << m.after << " ms");
    Fixture f(3);
    engine::Runtime& rt = f.h.engine->runtime();
    ObjectMatchController* c = f.open("object_matching");
    ASSERT_NE(c, nullptr);
    if (m.played) {
      ASSERT_TRUE(f.untilOpen(c));
      while (f.matchingLeft(c) > 1) {
        ASSERT_EQ(f.run("dragid thing_(\\w+)_\\d target_$1 60"), "");
        ASSERT_TRUE(f.until([&] { return c->touchOpen(); }, 3000));
      }
      ASSERT_EQ(f.run("dragid thing_(\\w+)_\\d target_$1 60"), "");
    }
    f.h.advance(m.after);
    const int reported = c->roundsReported();
    c->stop();
    const size_t plays = f.h.audio().plays().size();
    f.h.audio().finish(kInstruction);
    f.h.advance(60000);
    EXPECT_EQ(c->roundsReported(), reported);
    EXPECT_EQ(f.h.audio().plays().size(), plays);
    EXPECT_FALSE(c->touchOpen());
    EXPECT_EQ(rt.liveCountsUnder(*c).total(), 0u);
  }
}

TEST(ObjectMatching, TheSetsLimitsAreKeptAtLoadAndASetBelowThemBuildsNoRound) {
  auto thing = [](const std::string& name, std::vector<std::string> tags) {
    return nlohmann::json{{"path", "assets/object_matchup/objects/things/" + name + ".png"},
                          {"width", 160},
                          {"height", 160},
                          {"soundID", name},
                          {"tags", tags}};
  };
  auto target = [](const std::string& tag) {
    return nlohmann::json{{"path", "assets/object_matchup/objects/" + tag + ".png"},
                          {"width", 420},
                          {"height", 230},
                          {"soundID", tag},
                          {"tag", tag}};
  };
  Fixture f(1);
  app::ItemCheck check = app::ItemCheck::from(*f.h.s().widgets, {});
  nlohmann::json good = {{"questionImg", {target("farm"), target("sea")}},
                         {"answerImg",
                          {thing("cow", {"farm"}), thing("pig", {"farm"}), thing("sheep", {"farm"}),
                           thing("fish", {"sea"}), thing("crab", {"sea"}), thing("whale", {"sea", "farm"})}}};
  MatchingSet set = MatchingData::parse(good, check, "test");
  EXPECT_EQ(set.questionImg.size(), 2u);
  EXPECT_TRUE(set.limitFaults().empty());
  EXPECT_EQ(set.matching("farm").size(), 4u);
  // Without the crab's picture the sea keeps two things: it is dropped, and one target makes no visit.
  nlohmann::json bad = good;
  bad["answerImg"][4]["path"] = "assets/object_matchup/objects/things/no_such_crab.png";
  EXPECT_TRUE(MatchingData::parse(bad, check, "test").empty());
  // A thing with no tags is dropped, and a target with nothing else to tell apart is too.
  nlohmann::json allFarm = {
      {"questionImg", {target("farm"), target("sea")}},
      {"answerImg",
       {thing("cow", {"farm"}), thing("pig", {"farm"}), thing("sheep", {"farm"}), thing("hen", {})}}};
  EXPECT_TRUE(MatchingData::parse(allFarm, check, "test").empty());
  // A controller on an empty set asks to end the visit instead of drawing rounds.
  std::vector<std::string> phases;
  auto c = ObjectMatchController::init(
      *f.h.s().widgets, {.round = {.callback = [&](const app::PhaseEvent& e) { phases.push_back(e.phase); }},
                         .data = {},
                         .voiceKey = "color_match_instruction"});
  c->start();
  f.h.advance(100);
  EXPECT_EQ(phases, std::vector<std::string>{app::RoundController::kNoRound});
  EXPECT_TRUE(c->answers().empty());
}

TEST(ObjectMatchingScript, EachActivityPlayedByIdFromItsThumbnailBackToTheMenu) {
  for (const char* id : {"colour_matchup_game", "object_matching"}) {
    SCOPED_TRACE(id);
    testsupport::TempDir docs;
    testsupport::ProgramRun run =
        testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(),
                                 "--script", std::string(PIMBOLO_TEST_DATA) + "/app/" + id + "_rounds.txt"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(testsupport::sceneLines(run.output),
              "scene: scene.MainScrollMenu\n"
              "scene: scene.Colors.MatchingObjectActivity\n"
              "scene: scene.MainScrollMenu\n");
  }
}
