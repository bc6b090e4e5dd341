// The spelling screen on the virtual clock, opened from the menu: equal letters interchangeable,
// input from 3000 ms, the 0.88 rule, the hints, the level choice and the catalogues with one
// level or none, and a screen hidden mid-flight leaving nothing behind.

#include <gtest/gtest.h>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/SpellingPlayActivity.hpp"
#include "app/sceneWidgets/LevelChoice.hpp"
#include "app/sceneWidgets/Spelling/SpellingGamePlayPrms.hpp"
#include "app/utilities/utilities.hpp"
#include "support/AppHarness.hpp"

using app::SpellingPlayActivity;
using apptest::Harness;

namespace {

// A catalogue whose activity's levels carry the given round names, so a test picks its words.
nlohmann::json catalogueOf(const std::string& category, const std::string& id,
                           const std::vector<std::string>& rounds) {
  nlohmann::json c = apptest::catalogue({{category, {id}}}, 0);
  for (const auto& r : rounds) c["games"][id]["levels"].push_back({{"name", r}});
  return c;
}

struct Screen {
  Screen(const std::string& category, const std::string& id, const std::vector<std::string>& rounds)
      : h(options(category, id, rounds)) {
    h.toMenu();
    h.quietMenu();
    timers = h.engine->runtime().liveTimerCount();
    transitions = h.engine->runtime().liveTransitionCount();
    EXPECT_TRUE(h.tap(id));
    h.advance(500);  // the fade; the round was built when the scene was created
  }
  static apptest::HarnessOptions options(const std::string& category, const std::string& id,
                                         const std::vector<std::string>& rounds) {
    apptest::HarnessOptions o;
    o.catalogue = catalogueOf(category, id, rounds);
    return o;
  }
  SpellingPlayActivity* a() {
    return dynamic_cast<SpellingPlayActivity*>(h.scenes().getScene(SpellingPlayActivity::kName));
  }
  int plays(const std::string& part) {
    int n = 0;
    for (const auto& p : h.audio().plays()) n += p.name.find(part) != std::string::npos;
    return n;
  }
  Harness h;
  size_t timers = 0, transitions = 0;
};

}  // namespace

TEST(SpellingPlayActivity, TheTwoEsOfThreeAreInterchangeable) {
  Screen s("123_game", "123_spelling_game", {"level_4"});  // "Three"
  ASSERT_NE(s.a(), nullptr);
  ASSERT_EQ(s.a()->tiles().size(), 5u);
  s.h.advance(2600);  // 3100 ms after the round was built
  ASSERT_TRUE(s.a()->inputOpen());
  for (const char* id : {"tile_1", "tile_2", "tile_3", "tile_5", "tile_4"}) {  // the second E first
    ASSERT_TRUE(s.h.tap(id)) << id;
    s.h.advance(1700);
  }
  EXPECT_EQ(s.plays("wrong"), 0);
  EXPECT_EQ(s.plays("correct"), 5);
  for (const auto& t : s.a()->tiles()) EXPECT_TRUE(t->isPressed) << t->character();
}

TEST(SpellingPlayActivity, TapsBeforeInputOpensOrMidFlightAreSilentAndKeepTheHintTimer) {
  Screen s("123_game", "123_spelling_game", {"level_4"});
  SpellingPlayActivity* a = s.a();
  ASSERT_NE(a, nullptr);
  s.h.advance(2300);  // 2800 ms after the build: still closed
  ASSERT_FALSE(a->inputOpen());
  ASSERT_TRUE(s.h.tap("tile_1"));
  ASSERT_TRUE(s.h.tap("tile_2"));
  EXPECT_EQ(s.plays("correct") + s.plays("wrong"), 0);
  s.h.advance(300);
  ASSERT_TRUE(a->inputOpen());
  ASSERT_TRUE(s.h.tap("tile_1"));  // a right tile flies for 1600 ms
  EXPECT_FALSE(a->inputOpen());
  s.h.advance(100);
  ASSERT_TRUE(s.h.tap("tile_2"));  // mid-flight: nothing
  EXPECT_EQ(s.plays("correct"), 1);
  EXPECT_EQ(a->nextPosition(), 1);
  s.h.advance(1600);
  EXPECT_EQ(a->nextPosition(), 2);
  EXPECT_TRUE(a->inputOpen());
}

TEST(SpellingPlayActivity, SevenLettersAtFullSizeEightShrunkWithTheirPicture) {
  for (const auto& [round, shrunk] :
       std::vector<std::pair<std::string, bool>>{{"level_4", false}, {"level_3", true}}) {
    SCOPED_TRACE(round);  // "Ostrich", "Flamingo"
    Screen s("birds_game", "birds_spelling_game", {round});
    ASSERT_NE(s.a(), nullptr);
    EXPECT_FLOAT_EQ(s.a()->block()->xScale, shrunk ? 0.88f : 1.f);
    engine::DisplayObject* pic = s.h.find("word_image");
    ASSERT_NE(pic, nullptr);
    EXPECT_FLOAT_EQ(pic->xScale, shrunk ? 0.54f : 0.64f);
  }
}

TEST(SpellingPlayActivity, TheHandComesEveryTwelveSecondsOnTheLeftmostFittingTile) {
  Screen s("123_game", "123_spelling_game", {"level_4"});
  SpellingPlayActivity* a = s.a();
  ASSERT_NE(a, nullptr);
  s.h.advance(11400);  // 11900 ms after the build
  EXPECT_EQ(a->hintsShown(), 0);
  s.h.advance(200);
  ASSERT_EQ(a->hintsShown(), 1);
  engine::Point t = s.h.centreOf("tile_1");
  EXPECT_NEAR(a->lastHint().x, t.x, 1);
  EXPECT_NEAR(a->lastHint().y, t.y, 1);
  EXPECT_NE(s.h.find("hint_hand"), nullptr);
  s.h.advance(12000);
  EXPECT_EQ(a->hintsShown(), 2);
  // Placing T, H and R: the hand then shows the leftmost E.
  for (const char* id : {"tile_1", "tile_2", "tile_3"}) {
    ASSERT_TRUE(s.h.tap(id));
    s.h.advance(1700);
  }
  s.h.advance(12000);
  ASSERT_EQ(a->hintsShown(), 3);
  engine::Point e = s.h.centreOf("tile_4");  // the E numbered first is the leftmost
  EXPECT_NEAR(a->lastHint().x, e.x, 1);
}

TEST(SpellingPlayActivity, EachRoundDrawsAnotherLevelAndNeverLevelOneFirst) {
  Harness h;
  app::Utility& u = *h.s().utility;
  for (int visit = 0; visit < 50; ++visit) {
    app::LevelChoice c;
    int last = c.previous();
    EXPECT_EQ(last, 1);
    for (int round = 0; round < 6; ++round) {
      std::optional<int> L = c.next(u, 3, "x");
      ASSERT_TRUE(L);
      EXPECT_NE(*L, last);
      EXPECT_GE(*L, 1);
      EXPECT_LE(*L, 3);
      last = *L;
    }
  }
  app::LevelChoice one;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one.next(u, 1, "x"), 1);
  app::LevelChoice none;
  EXPECT_FALSE(none.next(u, 0, "x"));
}

TEST(SpellingPlayActivity, OneLevelPlaysItEveryRoundAndNoneBuildsNoRoundButHomeWorks) {
  {
    Screen s("123_game", "123_spelling_game", {"level_2"});  // "One"
    ASSERT_NE(s.a(), nullptr);
    EXPECT_EQ(s.a()->level(), 1);
    s.h.advance(2600);
    for (const char* id : {"tile_1", "tile_2", "tile_3"}) {
      ASSERT_TRUE(s.h.tap(id));
      s.h.advance(1700);
    }
    s.h.advance(1500 + 7600);
    EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");  // its only level was played
  }
  {
    Screen s("123_game", "123_spelling_game", {});
    ASSERT_NE(s.a(), nullptr);
    EXPECT_TRUE(s.a()->tiles().empty());
    s.h.advance(13000);
    EXPECT_EQ(s.a()->hintsShown(), 0);
    ASSERT_TRUE(s.h.tapAndSettle("home"));
    EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
  }
}

TEST(SpellingPlayActivity, HiddenMidFlightOrMidCelebrationLeavesNothingRunning) {
  for (bool celebrating : {false, true}) {
    SCOPED_TRACE(celebrating);
    Screen s("123_game", "123_spelling_game", {"level_2", "level_3"});
    ASSERT_NE(s.a(), nullptr);
    const int level = s.h.s().GAMESLIST->getGameById("123_spelling_game")->getCurrentLevel();
    s.h.advance(2600);
    const size_t n = s.a()->tiles().size();
    for (size_t k = 1; k <= (celebrating ? n : 1); ++k) {
      ASSERT_TRUE(s.h.tap("tile_" + std::to_string(k)));
      s.h.advance(celebrating ? 1700 : 500);
    }
    if (celebrating) {
      s.h.advance(2000);
      ASSERT_NE(s.a()->celebration(), nullptr);
      s.h.scenes().gotoScene("scene.MainScrollMenu");  // the celebration's backdrop takes every tap
      s.h.advance(600);
    } else {
      ASSERT_TRUE(s.h.tapAndSettle("home"));
    }
    EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
    s.h.quietMenu();
    s.h.advance(10000);
    EXPECT_EQ(s.h.engine->runtime().liveTimerCount(), s.timers);
    EXPECT_EQ(s.h.engine->runtime().liveTransitionCount(), s.transitions);
    EXPECT_EQ(s.h.s().GAMESLIST->getGameById("123_spelling_game")->getCurrentLevel(), level);  // no gotoNext
  }
}

TEST(SpellingPlayActivity, WordsAreCutIntoCapitalsOneUtf8SequenceEachAndABadByteIsATileOfItsOwn) {
  using V = std::vector<std::string>;
  const std::pair<std::string, V> cases[] = {
      {"Three", {"T", "H", "R", "E", "E"}},
      {"caf\xc3\xa9", {"C", "A", "F", "\xc3\xa9"}},  // a two-byte letter stays whole
      {"a\xff"
       "b",
       {"A", "\xff", "B"}},                              // a byte that starts nothing
      {"x\xe2\x82", {"X", "\xe2", "\x82"}},              // a sequence cut short
      {"\xf0\x9f\x8d\x8e!", {"\xf0\x9f\x8d\x8e", "!"}},  // four bytes
      {"", {}},
  };
  for (const auto& [word, want] : cases) EXPECT_EQ(app::SpellingGamePlayPrms::characters(word), want) << word;
}
