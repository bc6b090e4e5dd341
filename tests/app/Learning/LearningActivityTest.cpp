// The learning-cards screen driven as a child plays it, on the virtual clock: a number level's
// and a two-letter level's timelines from the level map to the next level, the hand on the first
// three levels only, drags refused before their time, taps holding the celebration back, the
// level map after the last level, a screen left mid-flight or mid-counting, a picture level from
// a fixture table, and what bad levels and a broken table show.

#include <gtest/gtest.h>

#include <functional>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/LearningActivity.hpp"
#include "app/sceneWidgets/HintHand/HintHand.hpp"
#include "app/utilities/SoundController.hpp"
#include "support/AppHarness.hpp"

using app::LearningActivity;
using app::LearningObject;
using app::SoundController;
using engine::TouchEvent;

namespace {

constexpr const char* kMap = "scene.PlayingLevelSelection";

struct Heard {
  engine::Ms at;
  int channel;
  std::string path;
};

struct Screen {
  explicit Screen(int levels = 26, std::map<std::string, std::string> resources = {})
      : h(options(levels, resources)) {
    h.toMenu();
    h.quietMenu();
  }
  static apptest::HarnessOptions options(int levels, std::map<std::string, std::string> resources) {
    apptest::HarnessOptions o;
    o.catalogue = apptest::catalogue({{"abc_game", {"123_learn_game", "abc_learn_game"}}}, levels);
    auto& numbers = (*o.catalogue)["games"]["123_learn_game"]["levels"];
    if (numbers.size() > 10) numbers.erase(numbers.begin() + 10, numbers.end());
    o.resources = std::move(resources);
    return o;
  }
  engine::Runtime& rt() { return h.engine->runtime(); }
  LearningActivity* activity() {
    return dynamic_cast<LearningActivity*>(h.scenes().getScene(LearningActivity::kName));
  }
  // From the level map, as a tap on a level does; the clock then stands where the screen was made.
  void open(const std::string& id, int level) {
    auto& gc = *h.s().GameController;
    ASSERT_NE(gc.openFromMenu(1, id == "123_learn_game" ? 1 : 2), nullptr);
    ASSERT_TRUE(h.advanceUntilScene(kMap));
    h.quietMenu();
    gc.getCurrentGame()->setCurrentLevel(level);
    baseTimers = rt().liveTimerCount();
    baseTransitions = rt().liveTransitionCount();
    ASSERT_TRUE(gc.gotoLevel());
    while (!activity()) h.advance(1);
    t0 = rt().now();
    seen = h.audio().plays().size();
  }
  engine::Ms now() const { return h.engine->runtime().now() - t0; }
  void step() {
    h.advance(1);
    for (; seen < h.audio().plays().size(); ++seen) {
      const auto& p = h.audio().plays()[seen];
      heard.push_back({now(), p.channel, p.name});
    }
  }
  void runTo(engine::Ms t) {
    while (now() < t) step();
  }
  // Steps until cond holds; the time then (since the screen was made), or -1 after max ms.
  engine::Ms until(const std::function<bool()>& cond, engine::Ms max = 20000) {
    const engine::Ms limit = now() + max;
    while (!cond()) {
      if (now() > limit) return -1;
      step();
    }
    return now();
  }
  std::string path(const std::string& key) {
    return h.s().soundController->keys().path(key).value_or("?" + key);
  }
  // When a key was first heard on a channel after `from`; -1 when never.
  engine::Ms heardAt(const std::string& key, int channel, engine::Ms from = 0) {
    for (const auto& x : heard)
      if (x.at >= from && x.channel == channel && x.path == path(key)) return x.at;
    return -1;
  }
  int timesHeard(const std::string& key, int channel) {
    int n = 0;
    for (const auto& x : heard) n += x.channel == channel && x.path == path(key);
    return n;
  }
  // A finger on the card, moved onto (x, y) and lifted.
  void drag(const engine::DisplayObject& card, float x, float y) {
    engine::Bounds b = card.contentBounds();
    const float fx = (b.xMin + b.xMax) / 2, fy = (b.yMin + b.yMax) / 2;
    h.engine->touch().inject(TouchEvent::Began, fx, fy);
    step();
    for (int i = 1; i <= 5; ++i) {
      h.engine->touch().inject(TouchEvent::Moved, fx + (x - fx) * i / 5, fy + (y - fy) * i / 5);
      for (int k = 0; k < 34; ++k) step();
    }
    h.engine->touch().inject(TouchEvent::Ended, x, y);
    step();
  }
  void tap(const engine::DisplayObject& o) {
    engine::Bounds b = o.contentBounds();
    h.engine->touch().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    step();
  }
  bool handShows() { return engine::findShownById(h.engine->stage(), app::HintHand::kId) != nullptr; }
  // The drag phase has begun: the instruction was heard.
  engine::Ms dragPhase(const std::string& instruction) {
    return until([&] { return heardAt(instruction, SoundController::kNormal) >= 0; });
  }

  apptest::Harness h;
  engine::Ms t0 = 0;
  size_t seen = 0, baseTimers = 0, baseTransitions = 0;
  std::vector<Heard> heard;
};

constexpr engine::Ms kFrame = 34;

}  // namespace

TEST(LearningActivity, ANumberLevelRunsFromItsSoundToTheNextLevel) {
  Screen s;
  s.open("123_learn_game", 1);
  LearningActivity* a = s.activity();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->characters().size(), 1u);
  const auto c = a->characters()[0];
  const app::Geometry& g = s.h.s().geometry;
  EXPECT_EQ(c->shownText()->text(), "1");
  EXPECT_FLOAT_EQ(c->x, g._w);
  EXPECT_FLOAT_EQ(c->y, g._h);
  EXPECT_FLOAT_EQ(a->wordCard()->alpha, 0);
  ASSERT_NE(a->countingGroup(), nullptr);

  // 600 ms: the digit's sound; 1000 ms later the opening, and the burst as the hops end.
  s.runTo(1590);
  EXPECT_FLOAT_EQ(c->y, g._h);
  s.runTo(3000);
  EXPECT_EQ(s.heardAt("number_1", SoundController::kWord), 600);
  EXPECT_NEAR(s.heardAt("explosion", SoundController::kSfx), 1600 + 460, 3 * kFrame);
  EXPECT_EQ(s.timesHeard("explosion", SoundController::kSfx), 1);
  // The flight ends 2560 ms after the opening began; the digit comes back beside its outline.
  const engine::Ms back = s.until([&] { return c->expTrans == nullptr && c->alpha == 0; });
  EXPECT_NEAR(back, 1600 + 2560, 4 * kFrame);
  const engine::Ms drag = s.dragPhase("drag_number_correct_position");
  EXPECT_NEAR(drag - back, 300, 2 * kFrame);
  EXPECT_FLOAT_EQ(c->x, g._w + 200);
  EXPECT_FLOAT_EQ(a->outlines()[0]->alpha, 1);
  EXPECT_TRUE(s.handShows());  // level 1

  // Drags are refused until 2200 ms after the instruction.
  s.runTo(drag + 2000);
  s.drag(*c, a->outlines()[0]->x, a->outlines()[0]->y);
  EXPECT_FLOAT_EQ(c->x, g._w + 200);
  EXPECT_FALSE(c->isPlaced);
  s.runTo(drag + 2200);
  s.drag(*c, a->outlines()[0]->x + 30, a->outlines()[0]->y - 20);
  EXPECT_TRUE(c->isPlaced);
  EXPECT_FALSE(s.handShows());  // withdrawn when the touch began
  EXPECT_GE(s.heardAt("correct", SoundController::kSfx), 0);

  // Placed: the outline vanishes, the digit stays 1500 ms, fades, and comes back on its end point
  // (-200, -130 for a number); the counting starts, the ball saying "one" a second later.
  const engine::Ms placed = s.now();
  s.runTo(placed + 150);
  EXPECT_FALSE(a->outlines()[0]->isVisible);
  const engine::Ms reveal = s.until([&] { return a->countingGroup()->alpha == 1; });
  EXPECT_NEAR(reveal - placed, 100 + 1500 + 200, 3 * kFrame);
  const engine::Ms counted =
      s.until([&] { return s.heardAt("number_1", SoundController::kWord, reveal) >= 0; });
  EXPECT_NEAR(counted - reveal, 1200, 2 * kFrame);
  EXPECT_FLOAT_EQ(c->x, g._w - 200);
  EXPECT_FLOAT_EQ(c->y, g._h - 130);
  // The word becomes touchable only when the counting has finished (1000 x 1 + 1800 ms).
  s.tap(*a->wordCard());
  EXPECT_FALSE(a->wordCard()->isScaleInProcess);
  const engine::Ms phrase = s.until([&] { return s.heardAt("1_ball", SoundController::kWord) >= 0; });
  EXPECT_NEAR(phrase - reveal, 2800, 2 * kFrame);
  EXPECT_TRUE(a->endTimerRunning());

  // Each tap restarts the 4000 ms end timer.
  s.runTo(phrase + 3000);
  s.tap(*a->wordCard());
  EXPECT_TRUE(a->wordCard()->isScaleInProcess);
  const engine::Ms lastTap = s.now();
  EXPECT_EQ(s.heardAt("number_1", SoundController::kWord, lastTap - 1), lastTap);
  s.runTo(lastTap + 3990);
  EXPECT_EQ(a->celebration(), nullptr);
  s.runTo(lastTap + 4010);
  ASSERT_NE(a->celebration(), nullptr);
  // The celebration calls back 7400 ms later and the next level is built in place.
  s.runTo(lastTap + 4000 + 7500);
  EXPECT_EQ(a->levelsBuilt(), 2);
  EXPECT_EQ(s.h.scene(), LearningActivity::kName);
  ASSERT_EQ(a->characters().size(), 1u);
  EXPECT_EQ(a->characters()[0]->shownText()->text(), "2");
  EXPECT_EQ(s.h.s().GAMESLIST->getGameById("123_learn_game")->getCurrentLevel(), 2);
}

TEST(LearningActivity, ATwoLetterLevelRevealsOnlyWhenBothArePlaced) {
  Screen s;
  s.open("abc_learn_game", 7);
  LearningActivity* a = s.activity();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->characters().size(), 2u);
  const auto first = a->characters()[0], second = a->characters()[1];
  EXPECT_EQ(first->shownText()->text(), "G");
  EXPECT_EQ(second->shownText()->text(), "g");
  EXPECT_FLOAT_EQ(second->shownText()->fontSize(), 260);  // 300 and the level's font factor
  const engine::Ms drag = s.dragPhase("drag_letter_correct_position");
  EXPECT_FALSE(s.handShows());  // level 7
  s.runTo(drag + 2250);
  s.drag(*first, a->outlines()[0]->x, a->outlines()[0]->y);
  ASSERT_TRUE(first->isPlaced);
  s.runTo(s.now() + 500);
  EXPECT_FLOAT_EQ(a->outlines()[0]->alpha, 1);  // the reveal waits for the second
  // The placed one, tapped while the other is loose, pulses and says its sound.
  const engine::Ms tapAt = s.now();
  s.tap(*first);
  EXPECT_TRUE(first->isScaleInProcess);
  EXPECT_GE(s.heardAt("alphabet_g", SoundController::kWord, tapAt), 0);
  s.runTo(s.now() + 5000);
  EXPECT_FALSE(a->endTimerRunning());
  EXPECT_EQ(a->celebration(), nullptr);
  s.drag(*second, a->outlines()[1]->x, a->outlines()[1]->y);
  ASSERT_TRUE(second->isPlaced);
  const engine::Ms phrase = s.until([&] { return s.heardAt("g_for_goat", SoundController::kWord) >= 0; });
  ASSERT_GE(phrase, 0);
  EXPECT_TRUE(a->endTimerRunning());
  EXPECT_FLOAT_EQ(a->pictureCard()->alpha, 1);
  EXPECT_FLOAT_EQ(a->wordCard()->alpha, 1);
  EXPECT_EQ(a->wordCard()->shownText()->text(), "Goat");
  // The picture says the word when tapped.
  s.tap(*a->pictureCard());
  EXPECT_GE(s.heardAt("word_goat", SoundController::kWord, s.now() - 1), 0);
  s.runTo(s.now() + 4000 + 7500);
  EXPECT_EQ(a->levelsBuilt(), 2);
  EXPECT_EQ(a->characters()[0]->shownText()->text(), "H");
}

TEST(LearningActivity, TheHandShowsOnTheFirstThreeLevelsOnly) {
  for (int level : {1, 2, 3, 4}) {
    SCOPED_TRACE(level);
    Screen s;
    s.open("123_learn_game", level);
    s.dragPhase("drag_number_correct_position");
    EXPECT_EQ(s.handShows(), level <= 3);
    if (level > 3) continue;
    auto* hand = dynamic_cast<app::HintHand*>(engine::findShownById(s.h.engine->stage(), app::HintHand::kId));
    ASSERT_NE(hand, nullptr);
    const auto& c = s.activity()->characters()[0];
    EXPECT_FLOAT_EQ(hand->points().startX, c->hiddenAppearnceX);
    EXPECT_FLOAT_EQ(hand->points().endX, c->finalX);
    EXPECT_FLOAT_EQ(hand->points().endY, c->finalY);
    // It never comes back on idle.
    s.runTo(s.now() + 20000);
    EXPECT_EQ(hand->playCount(), 3);
    EXPECT_FALSE(s.handShows());
  }
}

TEST(LearningActivity, AfterTheLastLevelTheCelebrationLeadsToTheLevelMap) {
  Screen s(1);
  s.open("abc_learn_game", 1);
  LearningActivity* a = s.activity();
  const engine::Ms drag = s.dragPhase("drag_letter_correct_position");
  s.runTo(drag + 2250);
  for (size_t i = 0; i < 2; ++i) {
    s.drag(*a->characters()[i], a->outlines()[i]->x, a->outlines()[i]->y);
    ASSERT_TRUE(a->characters()[i]->isPlaced);
  }
  ASSERT_GE(s.until([&] { return a->endTimerRunning(); }), 0);
  s.until([&] { return s.h.scene() == kMap && !s.h.scenes().transitioning(); }, 15000);
  EXPECT_EQ(s.h.scene(), kMap);
  EXPECT_EQ(s.activity(), nullptr);
}

TEST(LearningActivity, LeftMidFlightOrMidCountingNothingRunsOrPlaysOn) {
  struct Case {
    const char* when;
    std::function<bool(LearningActivity&)> reached;
  };
  const Case cases[] = {
      {"mid-flight", [](LearningActivity& a) { return a.characters()[0]->expTrans != nullptr; }},
      {"mid-counting", [](LearningActivity& a) { return a.countingGroup()->alpha == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Screen s;
    s.open("123_learn_game", 4);
    LearningActivity* a = s.activity();
    if (std::string(c.when) == "mid-counting") {
      const engine::Ms drag = s.dragPhase("drag_number_correct_position");
      s.runTo(drag + 2250);
      s.drag(*a->characters()[0], a->outlines()[0]->x, a->outlines()[0]->y);
    }
    ASSERT_GE(s.until([&] { return c.reached(*a); }), 0);
    s.runTo(s.now() + 1500);
    s.h.s().GameController->gotoGameplayBackScene();
    s.runTo(s.now() + 600);
    ASSERT_EQ(s.h.scene(), kMap);
    EXPECT_EQ(s.activity(), nullptr);
    const size_t heard = s.heard.size();
    s.h.quietMenu();
    EXPECT_LE(s.rt().liveTimerCount(), s.baseTimers);
    EXPECT_LE(s.rt().liveTransitionCount(), s.baseTransitions);
    s.runTo(s.now() + 10000);
    for (size_t i = heard; i < s.heard.size(); ++i)
      EXPECT_NE(s.heard[i].channel, SoundController::kWord) << s.heard[i].path;
    EXPECT_FALSE(s.handShows());
  }
}

namespace {

const char* kPictureTable = R"({"abc_learn_game": {"level_1": {
  "wordText": {"text": "Apple"},
  "wordImage": {"path": "assets/abc_game/words/apple.png", "scale": 0.45},
  "wordSoundId": "word_apple", "characterSoundId": "word_apple", "instructionSoundId": "a_for_apple"}}})";

}  // namespace

TEST(LearningActivity, APictureLevelIsDraggedOntoItsShadow) {
  Screen s(2, {{"sceneWidgets/LearningGamePlayPrms.json", kPictureTable}});
  s.open("abc_learn_game", 1);
  LearningActivity* a = s.activity();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->characters().empty());
  const auto pic = a->pictureCard();
  const auto shadow = a->shadow();
  ASSERT_NE(pic, nullptr);
  ASSERT_NE(shadow, nullptr);
  const app::Geometry& g = s.h.s().geometry;
  EXPECT_FLOAT_EQ(pic->x, g._w);
  EXPECT_FLOAT_EQ(pic->alpha, 1);
  EXPECT_FLOAT_EQ(shadow->alpha, 0);
  EXPECT_EQ(shadow->picture()->tint.get(), (engine::Color{0, 0, 0, 0.4f}));
  // No letter sound: the word is heard first.
  s.runTo(700);
  EXPECT_EQ(s.heardAt("word_apple", SoundController::kWord), 600);
  // The picture stays 1000 ms from the opening, fades out, and 600 ms later fades in on the right.
  s.runTo(2590);
  EXPECT_FLOAT_EQ(pic->alpha, 1);
  const engine::Ms gone = s.until([&] { return pic->alpha == 0; });
  EXPECT_NEAR(gone, 2800, 2 * kFrame);
  const engine::Ms drag = s.dragPhase("drag_letter_correct_position");
  EXPECT_NEAR(drag, gone + 600 + 300, 3 * kFrame);
  EXPECT_FLOAT_EQ(pic->x, g._w + 200);
  EXPECT_FLOAT_EQ(shadow->alpha, 1);
  EXPECT_FLOAT_EQ(shadow->x, g._w - 200);
  ASSERT_TRUE(s.handShows());
  s.runTo(drag + 2250);
  // A refused drop flies back; a touch says the word while the picture is loose.
  const engine::Ms first = s.now();
  s.drag(*pic, shadow->x + 150, shadow->y);
  EXPECT_FALSE(s.handShows());
  EXPECT_GE(s.heardAt("word_apple", SoundController::kWord, first), 0);
  EXPECT_GE(s.heardAt("wrong", SoundController::kSfx, first), 0);
  s.runTo(s.now() + 200);
  EXPECT_FLOAT_EQ(pic->x, g._w + 200);
  s.drag(*pic, shadow->x, shadow->y);
  ASSERT_TRUE(pic->isPlaced);
  s.runTo(s.now() + 150);
  EXPECT_FALSE(shadow->isVisible);
  const engine::Ms phrase = s.until([&] { return s.heardAt("a_for_apple", SoundController::kWord) >= 0; });
  ASSERT_GE(phrase, 0);
  EXPECT_TRUE(a->endTimerRunning());
  s.runTo(phrase + 400);
  EXPECT_FLOAT_EQ(pic->x, g._w);
  EXPECT_FLOAT_EQ(pic->y, g._h - 60);
  EXPECT_FLOAT_EQ(a->wordCard()->alpha, 1);
  // Once placed, a touch on it says the picture's own sound and a tap pulses it.
  const engine::Ms tapAt = s.now();
  s.tap(*pic);
  EXPECT_TRUE(pic->isScaleInProcess);
  EXPECT_GE(s.heardAt("word_apple", SoundController::kWord, tapAt), 0);
  s.runTo(tapAt + 3990);
  EXPECT_EQ(a->celebration(), nullptr);
  s.runTo(tapAt + 4010);
  EXPECT_NE(a->celebration(), nullptr);
}

TEST(LearningActivity, BadLevelsShowWhatTheyCanAndHomeAlwaysLeaves) {
  struct Case {
    const char* name;
    std::string table;  // empty: the shipped one
    int level;          // of abc_learn_game, in a catalogue of 30 levels
    size_t characters;
    std::string line;
  };
  const Case cases[] = {
      {"no record", "", 30, 0, "abc_learn_game level_30 has no record"},
      {"three characters",
       R"({"abc_learn_game": {"level_1": {"letterText": ["A", "B", "C"], "wordText": {"text": "ABC"}}}})", 1,
       2, "abc_learn_game level_1 has 3 characters; the first two are laid out"},
      {"a table that does not decode", "{not json", 1, 0,
       "LearningGamePlayPrms.json is missing or does not decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> res;
    if (!c.table.empty()) res["sceneWidgets/LearningGamePlayPrms.json"] = c.table;
    Screen s(30, res);
    testing::internal::CaptureStderr();
    s.open("abc_learn_game", c.level);
    s.runTo(12000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    LearningActivity* a = s.activity();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->characters().size(), c.characters);
    EXPECT_NE(engine::findShownById(s.h.engine->stage(), "frame"), nullptr);
    ASSERT_TRUE(s.h.tapAndSettle("home"));
    EXPECT_EQ(s.h.scene(), kMap);
  }
}
