// The jigsaw screen on the virtual clock, opened from the menu: the tray points, the completion's
// 200 ms steps and six-step pulse, the hint cycle, leaving mid-pulse or mid-celebration, the
// level order of a two-level activity, and rounds the table cannot complete.

#include <gtest/gtest.h>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/JigsawPuzzleActivity.hpp"
#include "support/AppHarness.hpp"

using app::JigsawPuzzleActivity;
using apptest::Harness;
using engine::TouchEvent;

namespace {

// A catalogue whose activity's levels carry the given round names, so a test picks its pictures.
nlohmann::json catalogueOf(const std::string& id, const std::vector<std::string>& rounds) {
  nlohmann::json c = apptest::catalogue({{"abc_game", {id}}}, 0);
  for (const auto& r : rounds) c["games"][id]["levels"].push_back({{"name", r}});
  return c;
}

struct Screen {
  explicit Screen(const std::vector<std::string>& rounds, const std::string& id = "abc_jigsaw_puzzle_game",
                  std::map<std::string, std::string> resources = {})
      : h(options(id, rounds, std::move(resources))), id(id) {
    h.toMenu();
    h.quietMenu();
    timers = h.engine->runtime().liveTimerCount();
    transitions = h.engine->runtime().liveTransitionCount();
    EXPECT_TRUE(h.tap(id));
    h.advance(500);  // the fade; the round was built when the scene was created
  }
  static apptest::HarnessOptions options(const std::string& id, const std::vector<std::string>& rounds,
                                         std::map<std::string, std::string> resources) {
    apptest::HarnessOptions o;
    o.catalogue = catalogueOf(id, rounds);
    o.resources = std::move(resources);
    return o;
  }
  JigsawPuzzleActivity* a() {
    return dynamic_cast<JigsawPuzzleActivity*>(h.scenes().getScene(JigsawPuzzleActivity::kName));
  }
  int plays(const std::string& part) {
    int n = 0;
    for (const auto& p : h.audio().plays()) n += p.name.find(part) != std::string::npos;
    return n;
  }
  void touch(TouchEvent::Phase phase, engine::Point p) {
    h.engine->touch().inject(phase, p.x, p.y);
    h.advance(34);
  }
  // Drags piece i (from 1) from where it lies onto its place.
  void place(size_t i) {
    auto& p = a()->pieces().at(i - 1);
    touch(TouchEvent::Began, {p->x, p->y});
    touch(TouchEvent::Moved, {p->finalX, p->finalY});
    touch(TouchEvent::Ended, {p->finalX, p->finalY});
  }
  int currentLevel() { return h.s().GAMESLIST->getGameById(id)->getCurrentLevel(); }
  Harness h;
  std::string id;
  size_t timers = 0, transitions = 0;
};

}  // namespace

TEST(JigsawPuzzleActivity, PiecesRestOnTheTrayPointsWithTheirPlacesOnTheBoard) {
  for (const auto& [round, n] :
       std::vector<std::pair<std::string, size_t>>{{"level_6", 2}, {"level_1", 4}}) {  // flower, apple
    SCOPED_TRACE(round);
    Screen s({round});
    ASSERT_NE(s.a(), nullptr);
    ASSERT_EQ(s.a()->pieces().size(), n);
    const float h = s.h.s().geometry._h;
    const auto rest = JigsawPuzzleActivity::trayPoints(n, h);
    const engine::Point c = s.a()->boardCentre();
    EXPECT_FLOAT_EQ(c.x, s.h.s().geometry._w + 160);
    for (size_t i = 0; i < n; ++i) {
      const auto& p = s.a()->pieces()[i];
      EXPECT_EQ(p->id, "piece_" + std::to_string(i + 1));
      EXPECT_FLOAT_EQ(p->x, rest[i].x);
      EXPECT_FLOAT_EQ(p->y, rest[i].y);
      EXPECT_FLOAT_EQ(p->xScale, 0.8f);
      EXPECT_TRUE(p->touchAdded);
    }
    if (n == 2) {
      EXPECT_FLOAT_EQ(s.a()->pieces()[0]->y, h - 120);
      EXPECT_FLOAT_EQ(s.a()->pieces()[1]->y, h + 120);
      EXPECT_FLOAT_EQ(s.a()->pieces()[0]->finalX, c.x - 60);  // flower: (-60, -40), (33, 62)
      EXPECT_FLOAT_EQ(s.a()->pieces()[1]->finalY, c.y + 62);
    }
    auto* silhouette = dynamic_cast<engine::Image*>(s.h.find("silhouette"));
    ASSERT_NE(silhouette, nullptr);
    EXPECT_EQ(silhouette->name(),
              "assets/jigsaw_puzzles/abc_jigsaw_puzzle_game/" + round + "/puzzle_complete.png");
    EXPECT_FLOAT_EQ(silhouette->tint.get().a, 0.12f);
    EXPECT_FLOAT_EQ(silhouette->tint.get().r, 0.f);
    EXPECT_EQ(s.plays("jigsaw_instruction"), 0);
    s.h.advance(200);  // 600 ms after the build
    EXPECT_EQ(s.plays("jigsaw_instruction"), 1);
  }
  const auto five = JigsawPuzzleActivity::trayPoints(5, 360);
  ASSERT_EQ(five.size(), 5u);
  for (const auto& p : five) EXPECT_TRUE(p.x == 0 && p.y == 0);
  EXPECT_TRUE(JigsawPuzzleActivity::trayPoints(0, 360).empty());
}

TEST(JigsawPuzzleActivity, TheFinishedPictureAndWordComeAfter200MsPulseSixStepsThenTheCelebration) {
  Screen s({"level_6", "level_8"});  // flower, hat
  JigsawPuzzleActivity* a = s.a();
  ASSERT_NE(a, nullptr);
  const std::string word = a->levelName() == "level_6" ? "word_flower" : "word_hat";
  s.place(1);
  EXPECT_EQ(s.plays("correct"), 1);
  s.place(2);
  EXPECT_EQ(s.plays("correct"), 2);
  // The last drop ended 34 ms ago.
  s.h.advance(150);
  EXPECT_EQ(a->finishedPicture(), nullptr);
  EXPECT_EQ(s.plays(word), 0);
  s.h.advance(20);
  ASSERT_NE(a->finishedPicture(), nullptr);
  EXPECT_EQ(a->finishedPicture()->id, "puzzle_complete");
  EXPECT_EQ(s.plays(word), 1);
  EXPECT_EQ(s.h.find("silhouette"), nullptr);  // the sub group is hidden
  // The pulse: steps end 120, 60 + 120, 240, 160 + 120, 60 + 120 and 240 ms after each other, each
  // started when the one before ends (so late by up to a frame each); the celebration 200 ms after.
  const engine::Ms nominal[] = {120, 300, 540, 820, 1000, 1240};
  std::vector<engine::Ms> ended;
  engine::Ms celebration = -1;
  for (engine::Ms t = 1; t <= 2000 && celebration < 0; ++t) {
    s.h.advance(1);
    while (static_cast<int>(ended.size()) < a->pulseStepsDone()) ended.push_back(t);
    if (a->celebration() && celebration < 0) celebration = t;
  }
  ASSERT_EQ(ended.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_GE(ended[i], nominal[i] - 1) << i;
    EXPECT_LE(ended[i], nominal[i] + 34 * static_cast<engine::Ms>(i + 1)) << i;
    if (i) {
      EXPECT_GE(ended[i] - ended[i - 1], nominal[i] - nominal[i - 1] - 1) << i;
    }
  }
  EXPECT_NEAR(a->finishedPicture()->xScale, 1, 1e-4);
  EXPECT_GE(celebration, ended[5] + 199);
  EXPECT_LE(celebration, ended[5] + 234);
  EXPECT_EQ(a->hintsShown(), 0);
  EXPECT_FALSE(a->hintArmed());
}

TEST(JigsawPuzzleActivity, HintsAtTwelveThenEveryTwentySecondsForTheFirstUnplacedPiece) {
  Screen s({"level_1"});  // apple: four pieces
  JigsawPuzzleActivity* a = s.a();
  ASSERT_NE(a, nullptr);
  s.h.advance(11400);  // 11900 ms after the build
  EXPECT_EQ(a->hintsShown(), 0);
  s.h.advance(200);
  ASSERT_EQ(a->hintsShown(), 1);
  EXPECT_NE(s.h.find("hint_hand"), nullptr);
  s.h.advance(19800);
  EXPECT_EQ(a->hintsShown(), 1);
  s.h.advance(300);
  EXPECT_EQ(a->hintsShown(), 2);
  ASSERT_NE(s.h.find("hint_hand"), nullptr);

  // Picking up piece 3 removes the hand at once; nothing comes while it is held.
  const auto& third = a->pieces()[2];
  s.touch(TouchEvent::Began, {third->x, third->y});
  EXPECT_EQ(s.h.find("hint_hand"), nullptr);
  s.h.advance(25000);
  EXPECT_EQ(a->hintsShown(), 2);
  s.touch(TouchEvent::Moved, {third->finalX, third->finalY});
  s.touch(TouchEvent::Ended, {third->finalX, third->finalY});
  ASSERT_TRUE(third->isPlaced);
  // 12000 ms after the drop, for piece 1, whichever piece was dragged.
  s.h.advance(11900);
  EXPECT_EQ(a->hintsShown(), 2);
  s.h.advance(100);
  ASSERT_EQ(a->hintsShown(), 3);
  auto* hand = dynamic_cast<app::HintHand*>(s.h.find("hint_hand"));
  ASSERT_NE(hand, nullptr);
  EXPECT_FLOAT_EQ(hand->points().startX, a->pieces()[0]->initalX);
  EXPECT_FLOAT_EQ(hand->points().endY, a->pieces()[0]->finalY);

  // A refused drop arms 12000 ms again; after the last piece no hand comes at all.
  const auto& first = a->pieces()[0];
  s.touch(TouchEvent::Began, {first->x, first->y});
  s.touch(TouchEvent::Ended, {first->x, first->y});
  EXPECT_EQ(s.plays("wrong"), 1);
  EXPECT_EQ(s.h.find("hint_hand"), nullptr);
  s.h.advance(12100);
  EXPECT_EQ(a->hintsShown(), 4);
  for (size_t i : {1u, 2u, 4u}) s.place(i);
  EXPECT_EQ(s.h.find("hint_hand"), nullptr);
  EXPECT_EQ(a->hintsShown(), 4);
  // The finished round goes on to the next level, and this scene goes with it: from here only
  // the tree is asked.
  for (int i = 0; i < 30; ++i) {
    s.h.advance(1000);
    EXPECT_EQ(s.h.find("hint_hand"), nullptr);
  }
}

TEST(JigsawPuzzleActivity, ATwoLevelActivityPlaysLevelTwoThenLevelOneThenTheMenu) {
  Screen s({"level_6", "level_8"});
  ASSERT_NE(s.a(), nullptr);
  for (const char* want : {"level_8", "level_6"}) {
    SCOPED_TRACE(want);
    ASSERT_NE(s.a(), nullptr);
    EXPECT_EQ(s.a()->levelName(), want);
    for (size_t i = 1; i <= s.a()->pieces().size(); ++i) s.place(i);
    s.h.advance(200 + 1240 + 200 + 7600);
  }
  EXPECT_TRUE(s.h.advanceUntilScene("scene.MainScrollMenu"));
}

TEST(JigsawPuzzleActivity, LeavingMidPulseStartsNoCelebrationAndMidCelebrationCallsNoGotoNext) {
  for (bool celebrating : {false, true}) {
    SCOPED_TRACE(celebrating);
    Screen s({"level_6", "level_8"});
    ASSERT_NE(s.a(), nullptr);
    const int level = s.currentLevel();
    s.place(1);
    s.place(2);
    s.h.advance(celebrating ? 200 + 1240 + 300 : 600);
    if (celebrating) {
      ASSERT_NE(s.a()->celebration(), nullptr);
      s.h.scenes().gotoScene("scene.MainScrollMenu");  // the celebration's backdrop takes every tap
      s.h.advance(600);
    } else {
      ASSERT_NE(s.a()->finishedPicture(), nullptr);
      ASSERT_TRUE(s.h.tapAndSettle("home"));
    }
    EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
    s.h.quietMenu();
    s.h.advance(10000);
    EXPECT_EQ(s.h.engine->runtime().liveTimerCount(), s.timers);
    EXPECT_EQ(s.h.engine->runtime().liveTransitionCount(), s.transitions);
    EXPECT_EQ(s.currentLevel(), level);  // no gotoNext
  }
}

TEST(JigsawPuzzleActivity, RoundsTheTableCannotCompleteShowTheSilhouetteAndHomeStillLeaves) {
  // An empty list, a level the table lacks, a table that does not decode, and a list of five (the
  // pieces rest at the origin).
  const std::string table = R"({"abc_jigsaw_puzzle_game": {
      "level_1": {"pos": [], "soundId": "word_apple"},
      "level_3": {"pos": [{"x":0,"y":0},{"x":1,"y":0},{"x":2,"y":0},{"x":3,"y":0},{"x":4,"y":0}]}}})";
  const std::pair<const char*, std::string> cases[] = {{"level_1", table},
                                                       {"level_2", table},
                                                       {"level_1", "{\"abc_jigsaw_puzzle_game\": {"},
                                                       {"level_3", table}};
  for (const auto& [round, json] : cases) {
    SCOPED_TRACE(std::string(round) + " of " + json.substr(0, 30));
    Screen s({round}, "abc_jigsaw_puzzle_game", {{"sceneWidgets/JigsawPuzzlePrms.json", json}});
    ASSERT_NE(s.a(), nullptr);
    EXPECT_NE(s.h.find("silhouette"), nullptr);
    if (std::string(round) == "level_3") {
      ASSERT_EQ(s.a()->pieces().size(), 5u);
      for (const auto& p : s.a()->pieces()) {
        EXPECT_FLOAT_EQ(p->initalX, 0);
        EXPECT_FLOAT_EQ(p->initalY, 0);
      }
      continue;
    }
    EXPECT_TRUE(s.a()->pieces().empty());
    s.h.advance(12000);
    EXPECT_EQ(s.a()->hintsShown(), 0);
    EXPECT_FALSE(s.a()->hintArmed());  // fired once, found no piece
    ASSERT_TRUE(s.h.tapAndSettle("home"));
    EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
  }
}

TEST(JigsawPuzzleActivity, ACatalogueWithoutLevelsBuildsNoRoundAndOneLevelPlaysItThenTheMenu) {
  {
    Screen s({});
    ASSERT_NE(s.a(), nullptr);
    EXPECT_TRUE(s.a()->pieces().empty());
    EXPECT_EQ(s.h.find("silhouette"), nullptr);
    s.h.advance(13000);
    EXPECT_EQ(s.a()->hintsShown(), 0);
    ASSERT_TRUE(s.h.tapAndSettle("home"));
    EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
  }
  {
    Screen s({"level_8"});  // hat
    ASSERT_NE(s.a(), nullptr);
    EXPECT_EQ(s.a()->level(), 1);
    EXPECT_EQ(s.a()->levelName(), "level_8");
    for (size_t i = 1; i <= s.a()->pieces().size(); ++i) s.place(i);
    s.h.advance(200 + 1240 + 300 + 7600);
    EXPECT_TRUE(s.h.advanceUntilScene("scene.MainScrollMenu"));
  }
}
