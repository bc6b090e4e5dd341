// The picture puzzle in the real app on the virtual clock, opened from its island map: batches
// of three (or all at once), the one instruction and the first piece after it however it ends,
// the drop window of 50 and the flights back, touches while a piece slides, the 1500 ms wait and
// the celebration after every level, the next level in place and the map after the last, levels
// with nothing to play, a stop at any moment, the shipped levels' layout, and the script through
// the built binary.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/scene/Fun/FunPuzzleActivity.hpp"
#include "app/scene/Fun/FunPuzzleLevelSelection.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/FunPuzzle/PuzzleModeConfig.hpp"
#include "app/utilities/Congratulations.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/SoundLoader.hpp"
#include "engine/input/Touch.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"
#include "support/AppSteps.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using app::FunPuzzleActivity;
using app::PuzzleAnswer;
using app::PuzzleController;
using app::PuzzleModeConfig;
using app::PuzzleQuestion;
using engine::TouchEvent;

namespace {

constexpr const char* kPuzzle = "fun_puzzle_game";
constexpr const char* kMap = "scene.Fun.FunPuzzleLevelSelection";
constexpr const char* kFarmhouse = "assets/sounds/instructions/farmhouse.mp3";
constexpr const char* kCheer = "assets/sounds/effect/zova_yay_effect.mp3";
constexpr const char* kWrong = "assets/sounds/effect/wrong.mp3";
constexpr int kInstruction = app::SoundController::kNormal;

// A level of `n` of the farm's things, with the given batch mode and instruction key.
nlohmann::json farmLevel(int n, bool batches, const std::string& sound = "farmhouse") {
  static const char* stems[] = {"cow",   "coat",    "green_duck", "pig",
                                "seeds", "rooster", "sheep",      "white_duck"};
  static const float at[][2] = {{65, 60},    {360, -25},  {-150, 50},   {260, 205},
                                {-220, 220}, {-400, 180}, {-320, -100}, {-30, 200}};
  nlohmann::json things = nlohmann::json::array();
  for (int i = 0; i < n; ++i) {
    const std::string s = stems[i];
    things.push_back({{"scale", 1},
                      {"questionImg",
                       {{"path", "assets/shape_puzzle/level_1/question_images/" + s + ".png"},
                        {"width", 160},
                        {"height", 160},
                        {"positionFactor", {{"x", at[i][0]}, {"y", at[i][1]}}}}},
                      {"answerImg",
                       {{"path", "assets/shape_puzzle/level_1/answer_images/" + s + ".png"},
                        {"width", 160},
                        {"height", 160}}}});
  }
  return {{"bgImgPath", "assets/shape_puzzle/level_1/background.jpg"},
          {"soundId", sound},
          {"threeObjAtOnces", batches},
          {"levelData", things}};
}

struct Puzzle : apptest::ActivityFixture {
  explicit Puzzle(int levels = 8, std::optional<nlohmann::json> data = std::nullopt)
      : ActivityFixture("fun_adventures_game", {kPuzzle}, levels, resources(data)) {}
  static std::map<std::string, std::string> resources(const std::optional<nlohmann::json>& data) {
    if (!data) return {};
    return {{"sceneWidgets/FunPuzzle/Data.json", data->dump()}};
  }
  // From the menu's road to the island, then the place of `level`; `settle` ms later.
  FunPuzzleActivity* open(int level = 1, engine::Ms settle = 600) {
    apptest::tapThumbnail(h, kPuzzle, 1);
    h.advance(600);
    EXPECT_EQ(h.scene(), kMap);
    // Pressed and released at once, so that the level is built now.
    const engine::Point at = h.centreOf(std::to_string(level));
    touch(TouchEvent::Began, at.x, at.y);
    touch(TouchEvent::Ended, at.x, at.y);
    h.advance(settle);
    return activity();
  }
  FunPuzzleActivity* activity() {
    return dynamic_cast<FunPuzzleActivity*>(h.scenes().getScene(FunPuzzleActivity::kName));
  }
  PuzzleModeConfig* mode() {
    FunPuzzleActivity* a = activity();
    return a ? a->mode().get() : nullptr;
  }
  PuzzleController* batch() {
    PuzzleModeConfig* m = mode();
    return m ? m->current().get() : nullptr;
  }
  // Lets the instruction end as it plays, until the current batch's gate opens.
  bool untilOpen() {
    return until([&] {
      h.audio().finish(kInstruction);
      return batch() && batch()->touchOpen();
    });
  }
  // Drags the piece so that its picture's centre ends (dx, dy) from the silhouette's.
  void dropAt(PuzzleAnswer& piece, PuzzleQuestion& target, float dx, float dy,
              TouchEvent::Phase end = TouchEvent::Ended) {
    engine::Point from = app::DragToTarget::pictureCentre(*piece.picture());
    engine::Point to = app::DragToTarget::pictureCentre(*target.picture());
    touch(TouchEvent::Began, from.x, from.y);
    h.advance(40);
    touch(TouchEvent::Moved, to.x + dx, to.y + dy);
    h.advance(40);
    touch(end, to.x + dx, to.y + dy);
  }
  // The piece now on the board and its own silhouette.
  std::pair<PuzzleAnswer*, PuzzleQuestion*> onBoard() {
    PuzzleController* c = batch();
    if (!c || c->current() > static_cast<int>(c->answers().size())) return {nullptr, nullptr};
    PuzzleAnswer* a = c->answers()[static_cast<size_t>(c->current() - 1)].get();
    for (auto& q : c->questions())
      if (q->index() == a->cAnsImgindex()) return {a, q.get()};
    return {a, nullptr};
  }
  // Places every piece of the level; the sizes of its batches in the order dealt.
  std::vector<size_t> playLevel() {
    std::vector<size_t> sizes;
    PuzzleModeConfig* m = mode();
    for (int guard = 0; guard < 20 && m == mode(); ++guard) {
      if (!untilOpen()) break;
      if (sizes.size() < m->batches().size()) sizes.push_back(batch()->answers().size());
      auto [a, q] = onBoard();
      if (!a || !q) break;
      const int before = batch()->placed();
      PuzzleController* c = batch();
      dropAt(*a, *q, 0, 0);
      EXPECT_TRUE(until([&] { return c->placed() == before + 1; }, 1000));
      // The level's last piece: no batch was dealt after it.
      if (c->placed() == static_cast<int>(c->answers().size()) && m->current().get() == c) break;
    }
    return sizes;
  }
};

// Boxes that share more than an edge.
bool overlap(const engine::Bounds& a, const engine::Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

size_t filledShown(PuzzleModeConfig& m) {
  size_t n = 0;
  for (auto& b : m.batches())
    for (auto& layer : b->children())
      if (auto* g = dynamic_cast<engine::Group*>(layer.get()))
        for (auto& c : g->children()) n += c->id.rfind("filled_", 0) == 0 && c->alpha > 0;
  return n;
}

}  // namespace

TEST(FunPuzzle, ALevelIsDealtInBatchesOfThreeOrAllAtOnceAndItsFilledPicturesStay) {
  struct Case {
    int things;
    bool batches;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {8, true, {3, 3, 2}}, {4, true, {3, 1}}, {6, true, {3, 3}}, {5, false, {5}}, {1, true, {1}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.things << " things, batches " << k.batches);
    Puzzle p(8, nlohmann::json{{"level_1", farmLevel(k.things, k.batches)}});
    ASSERT_NE(p.open(1), nullptr);
    PuzzleModeConfig* m = p.mode();
    ASSERT_NE(m, nullptr);
    // The first batch's silhouettes are all shown before any piece comes.
    ASSERT_TRUE(p.until([&] { return p.batch() && p.batch()->questions().back()->alpha == 1; }, 2000));
    EXPECT_EQ(p.batch()->questions().size(), k.sizes.front());
    EXPECT_EQ(p.playLevel(), k.sizes);
    EXPECT_EQ(filledShown(*m), static_cast<size_t>(k.things));
    // Each batch's pieces are its own things, each once.
    std::set<std::string> stems;
    for (auto& b : m->batches())
      for (auto& a : b->answers()) stems.insert(a->id);
    EXPECT_EQ(stems.size(), static_cast<size_t>(k.things));
  }
}

TEST(FunPuzzle, TheInstructionPlaysOnce750msAfterTheSilhouettesAndTheFirstPieceComesHoweverItEnds) {
  enum class End { Played, Cut, NoSound };
  for (End end : {End::Played, End::Cut, End::NoSound}) {
    SCOPED_TRACE(static_cast<int>(end));
    const std::string key = end == End::NoSound ? "no_such_instruction" : "farmhouse";
    Puzzle p(8, nlohmann::json{{"level_1", farmLevel(6, true, key)}});
    ASSERT_NE(p.open(1, 0), nullptr);
    ASSERT_LT(p.batch()->questions().back()->alpha, 1);
    for (int ms = 0; ms < 100 && p.batch()->questions().back()->alpha < 1; ++ms) p.h.advance(1);
    ASSERT_EQ(p.batch()->questions().back()->alpha, 1);
    const size_t before = p.h.audio().plays().size();
    p.h.advance(740);
    EXPECT_EQ(p.plays(kFarmhouse), 0u);
    PuzzleAnswer* first = p.onBoard().first;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible);
    p.h.advance(50);  // within the frame after 750 ms
    if (end == End::NoSound) {
      // A key without a sound: nothing is heard and the piece comes at once.
      EXPECT_EQ(p.h.audio().plays().size(), before);
    } else {
      EXPECT_EQ(p.plays(kFarmhouse), 1u);
      p.h.advance(3000);
      EXPECT_FALSE(first->isVisible) << "the piece waits for the instruction";
      if (end == End::Played)
        p.h.audio().finish(kInstruction);
      else
        p.h.s().soundController->stopInstruction();
    }
    p.h.advance(20);
    EXPECT_TRUE(first->isVisible);
    ASSERT_TRUE(p.until([&] { return p.batch()->touchOpen(); }, 400));
    // The whole level: the second batch's first piece comes at once, without the instruction.
    p.playLevel();
    EXPECT_EQ(p.mode()->batches().size(), 2u);
    EXPECT_EQ(p.plays(kFarmhouse), end == End::NoSound ? 0u : 1u);
  }
}

TEST(FunPuzzle, APieceIsTakenOnlyByItsOwnSilhouetteStrictlyWithin50AndOtherwiseFliesBackToTheBoard) {
  struct Case {
    const char* what;
    float dx, dy;
    bool other;  // dropped on another thing's silhouette
    TouchEvent::Phase end;
    bool taken;
  };
  const Case cases[] = {
      {"just inside in x", 49.9f, 0, false, TouchEvent::Ended, true},
      {"just inside in y", 0, -49.9f, false, TouchEvent::Ended, true},
      {"exactly 50 in x", 50, 0, false, TouchEvent::Ended, false},
      {"exactly 50 in y", 0, 50, false, TouchEvent::Ended, false},
      {"on another silhouette", 0, 0, true, TouchEvent::Ended, false},
      {"cancelled on it", 10, 10, false, TouchEvent::Cancelled, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Puzzle p(8, nlohmann::json{{"level_1", farmLevel(3, true)}});
    ASSERT_NE(p.open(1), nullptr);
    ASSERT_TRUE(p.untilOpen());
    PuzzleController* c = p.batch();
    auto [a, q] = p.onBoard();
    ASSERT_TRUE(a && q);
    PuzzleQuestion* target = q;
    if (k.other)
      for (auto& o : c->questions())
        if (o.get() != q) target = o.get();
    const engine::Point home{a->x, a->y};
    p.dropAt(*a, *target, k.dx, k.dy, k.end);
    EXPECT_FALSE(c->touchOpen()) << "the gate closes at every release";
    EXPECT_EQ(p.plays(kWrong), k.taken ? 0u : 1u);
    if (k.taken) {
      EXPECT_TRUE(a->removed());
      p.h.advance(120);
      EXPECT_FLOAT_EQ(q->alpha, 0);
      EXPECT_NE(testsupport::findShown(*p.h.engine, std::string("filled_") + q->id.substr(11)), nullptr);
      // The next piece comes, and the gate opens when it has arrived.
      EXPECT_TRUE(p.until([&] { return c->touchOpen(); }, 600));
      EXPECT_EQ(c->current(), 2);
    } else {
      EXPECT_FALSE(a->removed());
      // A flight of 200 ms, drawn frame by frame.
      p.h.advance(150);
      EXPECT_FALSE(c->touchOpen());
      p.h.advance(100);
      EXPECT_FLOAT_EQ(a->x, home.x);
      EXPECT_FLOAT_EQ(a->y, home.y);
      EXPECT_FLOAT_EQ(a->xScale, 1);
      EXPECT_FLOAT_EQ(c->board()->y + p.h.s().geometry._h, PuzzleController::kBoardDownY);
      EXPECT_TRUE(c->touchOpen());
      EXPECT_EQ(c->placed(), 0);
    }
  }
}

TEST(FunPuzzle, TouchesWhileAPieceSlidesInOrFliesBackDoNothing) {
  Puzzle p(8, nlohmann::json{{"level_1", farmLevel(3, true, "no_such_instruction")}});
  ASSERT_NE(p.open(1), nullptr);
  ASSERT_TRUE(p.until([&] { return p.onBoard().first && p.onBoard().first->isVisible; }, 2000));
  PuzzleController* c = p.batch();
  auto [a, q] = p.onBoard();
  // Half way down: a press, a move onto the silhouette and a release are all ignored.
  p.h.advance(100);
  ASSERT_FALSE(c->touchOpen());
  const engine::Point from = app::DragToTarget::pictureCentre(*a->picture());
  const engine::Point to = app::DragToTarget::pictureCentre(*q->picture());
  p.touch(TouchEvent::Began, from.x, from.y);
  p.touch(TouchEvent::Moved, to.x, to.y);
  p.touch(TouchEvent::Ended, to.x, to.y);
  EXPECT_FALSE(a->isFocus);
  EXPECT_FALSE(a->removed());
  EXPECT_EQ(p.plays(kWrong), 0u);
  p.h.advance(150);
  ASSERT_TRUE(c->touchOpen());
  // A wrong drop, then a press during the flight back.
  p.dropAt(*a, *q, 200, 0);
  p.h.advance(100);
  const engine::Point mid = app::DragToTarget::pictureCentre(*a->picture());
  p.touch(TouchEvent::Began, mid.x, mid.y);
  p.touch(TouchEvent::Moved, to.x, to.y);
  p.touch(TouchEvent::Ended, to.x, to.y);
  EXPECT_FALSE(a->removed());
  EXPECT_EQ(p.plays(kWrong), 1u);
  p.h.advance(150);
  EXPECT_TRUE(c->touchOpen());
  EXPECT_FLOAT_EQ(a->y, a->home().y);
}

TEST(FunPuzzle, EveryLevelEndsWithTheCelebrationAndTheNextOneIsBuiltInPlaceTheLastLeadsToTheMap) {
  Puzzle p(8);
  ASSERT_NE(p.open(7), nullptr);
  FunPuzzleActivity* a = p.activity();
  p.playLevel();
  // 1500 ms after the last pulse, the celebration; 7400 ms later the next level in place.
  p.h.advance(1400);
  EXPECT_EQ(a->celebration(), nullptr);
  p.h.advance(300);
  ASSERT_NE(a->celebration(), nullptr);
  ASSERT_TRUE(p.until([&] { return a->levelsBuilt() == 2; }, 9000));
  EXPECT_EQ(p.plays(kCheer), 1u);
  EXPECT_EQ(p.h.scene(), FunPuzzleActivity::kName);
  EXPECT_EQ(p.h.s().GameController->getCurrentGame()->getCurrentLevel(), 8);
  EXPECT_EQ(p.mode()->data().bgImgPath, "assets/shape_puzzle/level_8/background.jpg");
  EXPECT_EQ(p.mode()->data().levelData.size(), 8u);
  // The level built in place speaks its own instruction, once.
  EXPECT_TRUE(
      p.until([&] { return p.plays("assets/sounds/instructions/in_the_kitchen_puzzle.mp3") == 1; }, 2000));
  // Level 8, the last: its celebration too, then the map.
  p.playLevel();
  ASSERT_TRUE(p.until([&] { return p.plays(kCheer) == 2; }, 4000));
  EXPECT_TRUE(p.h.advanceUntilScene(kMap, 9000));
  EXPECT_EQ(p.h.scenes().getScene(FunPuzzleActivity::kName), nullptr);
  EXPECT_EQ(p.plays("assets/sounds/instructions/in_the_kitchen_puzzle.mp3"), 1u);
  EXPECT_EQ(p.plays("assets/sounds/instructions/fun_in_the_park.mp3"), 1u);
}

TEST(FunPuzzle, HomeDuringTheWaitBeforeTheCelebrationOpensTheMapWithNoCelebration) {
  Puzzle p(8, nlohmann::json{{"level_1", farmLevel(2, true)}});
  ASSERT_NE(p.open(1), nullptr);
  p.playLevel();
  p.h.advance(1000);
  ASSERT_TRUE(p.h.tap("home"));
  EXPECT_TRUE(p.h.advanceUntilScene(kMap, 2000));
  p.h.advance(10000);
  EXPECT_EQ(p.plays(kCheer), 0u);
  EXPECT_EQ(testsupport::findShown(*p.h.engine, "congratulations"), nullptr);
  EXPECT_EQ(p.h.scene(), kMap);
}

TEST(FunPuzzle, ALevelWithNothingToPlayReturnsToTheMapWithALineAndNoCelebration) {
  struct Case {
    const char* what;
    nlohmann::json data;
    int level;
  };
  nlohmann::json empty = farmLevel(0, true);
  const Case cases[] = {
      {"no record", nlohmann::json{{"level_1", farmLevel(2, true)}}, 3},
      {"no things", nlohmann::json{{"level_3", empty}}, 3},
      {"the table is not a table", nlohmann::json::array(), 1},
      // Reached in place: level 1 is won and level 2 has no record.
      {"the next level has no record", nlohmann::json{{"level_1", farmLevel(1, true)}}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Puzzle p(8, k.data);
    testing::internal::CaptureStderr();
    p.open(k.level);
    if (p.mode()) {
      p.playLevel();
      p.until([&] { return p.activity()->levelsBuilt() == 2; }, 12000);
    }
    EXPECT_TRUE(p.h.advanceUntilScene(kMap, 3000));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("fun puzzle: level '"), std::string::npos) << err;
    const size_t cheers = std::string(k.what) == "the next level has no record" ? 1u : 0u;
    p.h.advance(8000);
    EXPECT_EQ(p.plays(kCheer), cheers);
    EXPECT_EQ(p.h.scene(), kMap);
  }
}

TEST(FunPuzzle, HomeAtAnyMomentLeavesNothingOfTheLevelToFireSoundOrReport) {
  // Moments from the map's tap: the fade, the instruction's wait, the instruction, a piece
  // sliding in, a drag under way, a pulse, the next batch's slide, the wait before the cheer.
  struct Moment {
    const char* what;
    int placed;
    engine::Ms after;
    bool dragging;
  };
  const Moment moments[] = {{"fading in", 0, 0, false},     {"before the instruction", 0, 500, false},
                            {"instruction", 0, 900, false}, {"sliding", 0, -1, false},
                            {"dragging", 0, -2, true},      {"pulse", 1, 50, false},
                            {"next batch", 3, 100, false},  {"before the cheer", 4, 800, false}};
  for (const Moment& mo : moments) {
    SCOPED_TRACE(mo.what);
    Puzzle p(8, nlohmann::json{{"level_1", farmLevel(4, true)}});
    ASSERT_NE(p.open(1), nullptr);
    for (int k = 0; k < mo.placed; ++k) {
      ASSERT_TRUE(p.untilOpen());
      auto [a, q] = p.onBoard();
      p.dropAt(*a, *q, 0, 0);
    }
    if (mo.after >= 0) {
      p.h.advance(mo.after);
    } else {
      ASSERT_TRUE(p.until([&] {
        p.h.audio().finish(kInstruction);
        return p.onBoard().first && p.onBoard().first->isVisible;
      }));
      if (mo.dragging) {
        ASSERT_TRUE(p.untilOpen());
        const engine::Point at = app::DragToTarget::pictureCentre(*p.onBoard().first->picture());
        p.touch(TouchEvent::Began, at.x, at.y);
        p.touch(TouchEvent::Moved, at.x + 30, at.y + 90);
      }
    }
    auto mode = p.activity()->mode();
    ASSERT_TRUE(p.h.tap("home"));
    EXPECT_TRUE(p.h.advanceUntilScene(kMap, 2000));
    const size_t plays = p.h.audio().plays().size();
    p.h.advance(12000);
    EXPECT_EQ(p.h.audio().plays().size(), plays);
    EXPECT_EQ(mode->tasks().live(), 0u);
    for (auto& b : mode->batches()) EXPECT_EQ(b->tasks().live(), 0u);
    EXPECT_EQ(p.h.scene(), kMap);
  }
}

TEST(FunPuzzleData, TheShippedLevelsFitTheScreenAndCanBeShownAndHeard) {
  apptest::Harness h;
  const app::Data data = app::Data::load(h.files());
  const app::SoundLoader sounds = app::SoundLoader::load(h.files());
  bool fourInTwoBatches = false, allAtOnce = false;
  std::set<std::string> keys;
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "level_" + std::to_string(i);
    SCOPED_TRACE(name);
    std::optional<app::PuzzleLevel> level = data.level(name);
    ASSERT_TRUE(level);
    const size_t n = level->levelData.size();
    EXPECT_GE(n, 4u);
    EXPECT_LE(n, 8u);
    fourInTwoBatches |= n == 4 && level->threeObjAtOnces;
    allAtOnce |= !level->threeObjAtOnces;
    EXPECT_TRUE(sounds.path(level->soundId)) << level->soundId;
    keys.insert(level->soundId);
    EXPECT_TRUE(h.files().exists(level->bgImgPath, engine::Folder::Resource)) << level->bgImgPath;
    std::vector<engine::Bounds> boxes;
    std::set<std::string> stems;
    for (const app::PuzzleThing& t : level->levelData) {
      SCOPED_TRACE(t.stem());
      stems.insert(t.stem());
      EXPECT_GE(t.scale, 0.6f);
      EXPECT_LE(t.scale, 1.7f);
      for (const app::ImageSpec* s : {&t.questionImg, &t.answerImg}) {
        EXPECT_TRUE(h.files().exists(s->path, engine::Folder::Resource)) << s->path;
        EXPECT_FLOAT_EQ(s->width, 160);
        EXPECT_FLOAT_EQ(s->height, 160);
      }
      const engine::Point c = t.positionFactor();
      const float half = 80 * t.scale;
      boxes.push_back(engine::Bounds::of(c.x - half, c.y - half, 2 * half, 2 * half));
    }
    EXPECT_EQ(stems.size(), n) << "ids are made from the stems";
    if (i == 1) continue;  // the farm's places are given as they are
    // Inside the 1140 x 640 content area, clear of the board's square at the top centre and of
    // the home button, and off one another (coordinates from the screen centre).
    const engine::Bounds board = engine::Bounds::of(-100, -320, 200, 200);
    const engine::Bounds home = engine::Bounds::of(-570, -320, 108, 108);
    for (size_t a = 0; a < boxes.size(); ++a) {
      const engine::Bounds& b = boxes[a];
      SCOPED_TRACE(level->levelData[a].stem());
      EXPECT_GE(b.xMin, -570);
      EXPECT_LE(b.xMax, 570);
      EXPECT_GE(b.yMin, -320);
      EXPECT_LE(b.yMax, 320);
      EXPECT_FALSE(overlap(b, board));
      EXPECT_FALSE(overlap(b, home));
      for (size_t o = a + 1; o < boxes.size(); ++o)
        EXPECT_FALSE(overlap(b, boxes[o])) << level->levelData[o].stem();
    }
  }
  EXPECT_TRUE(fourInTwoBatches);
  EXPECT_TRUE(allAtOnce);
  EXPECT_EQ(keys.size(), 8u);
}

TEST(FunPuzzleScript, TheFarmPlayedByIdThenLevelTwoInPlaceThenHomeToTheMapAndTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "fun_puzzle_levels.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.FunPuzzleLevelSelection\n"
            "scene: scene.Fun.FunPuzzleActivity\n"
            "scene: scene.Fun.FunPuzzleLevelSelection\n"
            "scene: scene.MainScrollMenu\n");
}

TEST(FunPuzzleData, BadRecordsTakeTheirDefaultsAndThingsThatAreNotRecordsAreLeftOut) {
  const nlohmann::json table = nlohmann::json::parse(R"({
    "level_1": {"levelData": [1, {"scale": -2, "answerImg": {"path": "a/cow.png"}},
                              {"scale": "big", "questionImg": {"positionFactor": {"x": "left", "y": 12}}}]},
    "level_2": [],
    "level_3": {"bgImgPath": 7, "threeObjAtOnces": "yes", "levelData": {}},
    "level_4": {"soundId": "zoo", "threeObjAtOnces": true}
  })");
  testing::internal::CaptureStderr();
  const app::Data d = app::Data::parse(table);
  const std::string err = testing::internal::GetCapturedStderr();
  const auto l1 = d.level("level_1");
  ASSERT_TRUE(l1);
  ASSERT_EQ(l1->levelData.size(), 2u);
  EXPECT_FLOAT_EQ(l1->levelData[0].scale, 1);  // no size at all: shown at 1
  EXPECT_EQ(l1->levelData[0].stem(), "cow");
  EXPECT_EQ(&l1->levelData[0].filledImg(), &l1->levelData[0].answerImg);
  EXPECT_FLOAT_EQ(l1->levelData[1].scale, 1);
  EXPECT_FLOAT_EQ(l1->levelData[1].positionFactor().x, 0);
  EXPECT_FLOAT_EQ(l1->levelData[1].positionFactor().y, 12);
  EXPECT_FALSE(d.level("level_2"));
  const auto l3 = d.level("level_3");
  ASSERT_TRUE(l3);
  EXPECT_TRUE(l3->bgImgPath.empty());
  EXPECT_FALSE(l3->threeObjAtOnces);
  EXPECT_TRUE(l3->levelData.empty());
  const auto l4 = d.level("level_4");
  ASSERT_TRUE(l4);
  EXPECT_TRUE(l4->threeObjAtOnces);
  EXPECT_TRUE(l4->levelData.empty());
  for (const char* line : {"level_1 has a thing that is not a record", "a thing of level_1 has the scale -2",
                           "level level_2 is not a record", "level_3's levelData is not a list"})
    EXPECT_NE(err.find(line), std::string::npos) << line;
}
