// The basketball table as shipped: the digits and the letters by their rule, and a picture quiz
// whose every level has at least five other pictures, so no ball is ever bare.

#include <gtest/gtest.h>

#include "app/Services.hpp"
#include "app/sceneWidgets/BasketBall/BasketBallGamePlayPrms.hpp"
#include "support/AppHarness.hpp"

namespace bb = app::BasketBallGamePlayPrms;

// Each expected record is rebuilt from the symbol's place in its list: level n asks for symbols[n
// - 1], so level_1 is "0" or "A" and level_10 of the digits is "9".
TEST(BasketBallContent, DigitsAndLettersFollowTheirRule) {
  apptest::Harness h;
  const auto table = bb::load(*h.s().fileUtility);
  struct Case {
    std::string id;
    std::vector<std::string> symbols;
    std::string sound;
  };
  std::vector<std::string> digits, letters;
  for (char c = '0'; c <= '9'; ++c) digits.push_back(std::string(1, c));
  for (char c = 'A'; c <= 'Z'; ++c) letters.push_back(std::string(1, c));
  for (const Case& c : {Case{"123_basket_ball_game", digits, "number_"},
                        Case{"abc_basket_ball_game", letters, "alphabet_"}}) {
    for (size_t n = 1; n <= c.symbols.size(); ++n) {
      SCOPED_TRACE(c.id + " level_" + std::to_string(n));
      const bb::Level l = bb::level(table, c.id, "level_" + std::to_string(n));
      // The text is dereferenced below, so a level without one must end the test here.
      ASSERT_TRUE(l.text);
      const std::string& s = c.symbols[n - 1];
      EXPECT_EQ(*l.text, s);
      EXPECT_FLOAT_EQ(l.fontSize, 70);
      std::vector<std::string> others = c.symbols;
      // The order counts as well as the content: digit level_3 expects 0, 1, 3 and so on up to 9.
      others.erase(others.begin() + static_cast<long>(n - 1));
      EXPECT_EQ(l.otherOptions, others);
      std::string lower = s;
      // Sound ids use the lower-case letter, "A" giving "alphabet_a"; digits pass through
      // unchanged.
      lower[0] = static_cast<char>(std::tolower(lower[0]));
      EXPECT_EQ(l.soundId, c.sound + lower);
    }
    // One past the end, level_11 or level_27, must yield no text.
    EXPECT_FALSE(bb::level(table, c.id, "level_" + std::to_string(c.symbols.size() + 1)).text);
  }
}

TEST(BasketBallContent, ThePictureQuizNeverLeavesABallBare) {
  apptest::Harness h;
  const auto table = bb::load(*h.s().fileUtility);
  const auto all = bb::allObjs(table, "birds_basket_ball_game");
  EXPECT_EQ(all.size(), 10u);
  for (int n = 1; n <= 10; ++n) {
    const bb::Level l = bb::level(table, "birds_basket_ball_game", "level_" + std::to_string(n));
    EXPECT_FALSE(l.text);
    // Exactly one match means that removing the level's own picture leaves all.size() - 1 others,
    // here 9.
    EXPECT_EQ(std::count(all.begin(), all.end(), l.imgPath), 1) << l.imgPath;
    EXPECT_GE(all.size() - 1, 5u);
    // Searching back from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(l.soundId.rfind("word_", 0), 0u);
    EXPECT_TRUE(h.files().exists(l.imgPath, engine::Folder::Resource)) << l.imgPath;
  }
}
