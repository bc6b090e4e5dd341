// The memory screen on the virtual clock, opened from the menu: the cards-per-row layouts, a
// mismatch face down 400 ms later and only then a new turn, ignored taps, the hints, the clamp to
// the faces there are, and a screen hidden mid-flip leaving nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/MatchingPairPlayActivity.hpp"
#include "app/sceneWidgets/MatchingPair/MatchingPairGamePlayPrms.hpp"
#include "support/AppHarness.hpp"

using app::MatchingPairPlayActivity;
using app::PairCard;
using apptest::Harness;

namespace {

struct Screen {
  explicit Screen(int levels, const std::string& id = "fruits_pair_matching_game",
                  std::map<std::string, std::string> resources = {})
      : h(options(levels, id, std::move(resources))) {
    h.toMenu();
    h.quietMenu();
    timers = h.engine->runtime().liveTimerCount();
    transitions = h.engine->runtime().liveTransitionCount();
    EXPECT_TRUE(h.tap(id));
    h.advance(500);
  }
  static apptest::HarnessOptions options(int levels, const std::string& id,
                                         std::map<std::string, std::string> r) {
    apptest::HarnessOptions o;
    o.catalogue = apptest::catalogue({{"fruits_game", {id}}}, levels);
    o.resources = std::move(r);
    return o;
  }
  MatchingPairPlayActivity* a() {
    return dynamic_cast<MatchingPairPlayActivity*>(h.scenes().getScene(MatchingPairPlayActivity::kName));
  }
  PairCard* card(const std::string& id) { return dynamic_cast<PairCard*>(h.find(id)); }
  Harness h;
  size_t timers = 0, transitions = 0;
};

}  // namespace

TEST(MatchingPairPlayActivity, CardsPerRowFollowTheTable) {
  namespace M = app::MatchingPairGamePlayPrms;
  const std::pair<int, int> table[] = {{2, 2},  {4, 2},  {6, 3},  {8, 4},  {10, 5}, {12, 4}, {14, 4},
                                       {16, 4}, {18, 6}, {20, 5}, {22, 6}, {24, 6}, {26, 6}};
  for (auto [cards, perRow] : table) EXPECT_EQ(M::cardsPerRow(cards), perRow) << cards;
}

TEST(MatchingPairPlayActivity, DealsRowsCentredAndShrinksFromFourteenCards) {
  // Levels 2 to 6 deal 3 to 7 pairs; every deal is checked against its row table.
  for (int visit = 0; visit < 6; ++visit) {
    Screen s(6);
    MatchingPairPlayActivity* a = s.a();
    ASSERT_NE(a, nullptr);
    const int n = static_cast<int>(a->cards().size());
    ASSERT_EQ(n, 2 * (a->level() + 1));
    const int perRow = app::MatchingPairGamePlayPrms::cardsPerRow(n);
    EXPECT_FLOAT_EQ(a->board()->xScale, n >= 14 ? 0.9f : 1.f);
    for (int i = 0; i < n; ++i) {
      const int row = i / perRow, inRow = std::min(perRow, n - row * perRow);
      EXPECT_FLOAT_EQ(a->cards()[i]->x, (i % perRow - (inRow - 1) / 2.f) * 170) << n << " " << i;
      const int rows = (n + perRow - 1) / perRow;
      EXPECT_FLOAT_EQ(a->cards()[i]->y, (row - (rows - 1) / 2.f) * 163) << n << " " << i;
    }
    if (n == 14) {  // 4 + 4 + 4 + 2, the last two centred
      EXPECT_FLOAT_EQ(a->cards()[12]->x, -85);
      EXPECT_FLOAT_EQ(a->cards()[13]->x, 85);
    }
  }
}

TEST(MatchingPairPlayActivity, AMismatchIsFaceDownFourHundredMsLaterAndOnlyThenANewTurn) {
  Screen s(2);  // level 2: three pairs
  MatchingPairPlayActivity* a = s.a();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->inputOpen());  // the first round takes taps at once
  s.h.advance(1700);            // past the deal's own 2100 ms opening of input
  ASSERT_TRUE(s.h.tap("card_1_a"));
  EXPECT_FALSE(a->inputOpen());
  s.h.advance(600);
  EXPECT_EQ(a->held().get(), s.card("card_1_a"));
  ASSERT_TRUE(s.h.tap("card_1_a"));  // the held card: nothing
  s.h.advance(100);
  EXPECT_TRUE(s.card("card_1_a")->isOpened);
  ASSERT_TRUE(s.h.tap("card_2_a"));
  ASSERT_TRUE(s.h.tap("card_3_a"));  // while turning: nothing
  // The moment the second card has opened, both start closing.
  engine::Ms waited = 0;
  while (s.card("card_1_a")->isOpened && waited < 1000) {
    s.h.advance(1);
    ++waited;
  }
  EXPECT_GT(waited, 500);  // 600 ms from the tap, which itself takes a few frames
  EXPECT_LE(waited, 600);
  EXPECT_FALSE(s.card("card_3_a")->isOpened);
  EXPECT_FALSE(s.card("card_2_a")->isOpened);
  EXPECT_FALSE(a->inputOpen());
  s.h.advance(300);
  ASSERT_TRUE(s.h.tap("card_3_a"));  // still closing (the tap takes two frames): refused
  EXPECT_FALSE(s.card("card_3_a")->isOpened);
  s.h.advance(50);
  EXPECT_TRUE(a->inputOpen());
  EXPECT_FLOAT_EQ(s.card("card_1_a")->children().front()->xScale, 1.f);  // its back, face down again
  ASSERT_TRUE(s.h.tap("card_3_a"));
  EXPECT_TRUE(s.card("card_3_a")->isOpened);
}

TEST(MatchingPairPlayActivity, TheHintPointsAtTheHeldCardsPartnerElseTheFirstFaceDownCard) {
  Screen s(2);
  MatchingPairPlayActivity* a = s.a();
  ASSERT_NE(a, nullptr);
  s.h.advance(11400);
  EXPECT_EQ(a->hintsShown(), 0);
  s.h.advance(200);
  ASSERT_EQ(a->hintsShown(), 1);
  engine::Point first = a->cards().front()->localToContent(0, 0);
  EXPECT_NEAR(a->lastHint().x, first.x, 1);
  EXPECT_NEAR(a->lastHint().y, first.y, 1);
  ASSERT_TRUE(s.h.tap("card_2_b"));
  s.h.advance(12000);
  ASSERT_EQ(a->hintsShown(), 2);
  engine::Point partner = s.h.centreOf("card_2_a");
  EXPECT_NEAR(a->lastHint().x, partner.x, 1);
  EXPECT_NEAR(a->lastHint().y, partner.y, 1);
  EXPECT_NE(s.h.find("hint_hand"), nullptr);
}

TEST(MatchingPairPlayActivity, FewerFacesThanPairsDealsTheFacesThereAre) {
  Screen s(2, "fruits_pair_matching_game",
           {{"sceneWidgets/MatchingPairGamePlayPrms.json",
             R"({"fruits_pair_matching_game": [{"imgPath": "assets/fruits_game/apple_small.png"},
                                                {"imgPath": "assets/fruits_game/pear_small.png"}]})"}});
  ASSERT_NE(s.a(), nullptr);
  EXPECT_EQ(s.a()->level(), 2);
  EXPECT_EQ(s.a()->cards().size(), 4u);  // two faces, not three
}

TEST(MatchingPairPlayActivity, TwoDealsThenTheMenuAndHiddenMidFlipNothingRuns) {
  {
    Screen s(2);
    for (int round : {2, 1}) {
      ASSERT_EQ(s.a()->level(), round);
      s.h.advance(2200);
      for (int p = 1; p <= round + 1; ++p) {
        ASSERT_TRUE(s.h.tap("card_" + std::to_string(p) + "_a"));
        s.h.advance(700);
        ASSERT_TRUE(s.h.tap("card_" + std::to_string(p) + "_b"));
        s.h.advance(700);
      }
      s.h.advance(1500 + 7600);
    }
    EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
  }
  {
    Screen s(2);
    ASSERT_TRUE(s.h.tap("card_1_a"));
    s.h.advance(300);  // mid-flip
    ASSERT_TRUE(s.h.tapAndSettle("home"));
    EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
    s.h.quietMenu();
    s.h.advance(5000);
    EXPECT_EQ(s.h.engine->runtime().liveTimerCount(), s.timers);
    EXPECT_EQ(s.h.engine->runtime().liveTransitionCount(), s.transitions);
  }
}

TEST(MatchingPairPlayActivity, HiddenMidCelebrationCallsNoGotoNextAndLeavesNothingRunning) {
  Screen s(2);
  ASSERT_NE(s.a(), nullptr);
  s.h.advance(2200);
  for (int p = 1; p <= 3; ++p) {  // level 2: three pairs
    ASSERT_TRUE(s.h.tap("card_" + std::to_string(p) + "_a"));
    s.h.advance(700);
    ASSERT_TRUE(s.h.tap("card_" + std::to_string(p) + "_b"));
    s.h.advance(700);
  }
  s.h.advance(1500 + 1000);
  ASSERT_NE(s.a()->celebration(), nullptr);
  EXPECT_FALSE(s.a()->inputOpen());
  s.h.scenes().gotoScene("scene.MainScrollMenu");  // the celebration's backdrop takes every tap
  s.h.advance(600);
  s.h.quietMenu();
  s.h.advance(10000);
  EXPECT_EQ(s.h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(s.h.engine->runtime().liveTimerCount(), s.timers);
  EXPECT_EQ(s.h.engine->runtime().liveTransitionCount(), s.transitions);
  EXPECT_EQ(s.h.s().GAMESLIST->getGameById("fruits_pair_matching_game")->getCurrentLevel(),
            1);  // no gotoNext
}
