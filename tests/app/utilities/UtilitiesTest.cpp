/*
 * Checks the Utility class, partly through static helpers for text, positions, JSON and colours
 * and partly through an instance that draws random numbers. The instance takes a clock callback,
 * so the random tests build it through Clocked and set the time by hand. Two kinds of shuffle are
 * held apart: one repeats its order within a millisecond, the other must not. Random results are
 * checked by their bounds and their contents, because the drawn values themselves are not fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/utilities/utilities.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/display/Shapes.hpp"

using app::Utility;

namespace {
// The callback captures this and reads now on each call, so assigning now moves the clock. A copy
// would still read the first object's now.
struct Clocked {
  int64_t now = 0;
  Utility u{[this] { return now; }};
};
}  // namespace

TEST(Utility, WordHelpersFollowTheirTokenRules) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
    bool found;
  };
  const Case cases[] = {
      {"a Bad day", {"bad"}, true},
      {"a BAD! day", {"bad"}, false},            // the mark belongs to the token
      {"very bad words", {"bad words"}, false},  // an entry with a blank never matches
      {"  spaced\tout\n", {"OUT"}, true},
      {"", {"x"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Utility::containsWords(c.text, c.words), c.found) << c.text;

  EXPECT_EQ(Utility::capitalizeWords("hELLO wORLD"), "Hello World");
  // A word starts at a letter and runs on through letters, digits, underscores and apostrophes. In
  // "3rd" the digit comes before any word, so the r starts one, while in "x2y" the y is already
  // inside.
  EXPECT_EQ(Utility::capitalizeWords("3rd"), "3Rd");
  EXPECT_EQ(Utility::capitalizeWords("o'neil"), "O'neil");
  EXPECT_EQ(Utility::capitalizeWords("snake_CASE x2y-z"), "Snake_case X2y-Z");

  EXPECT_EQ(Utility::getFileNameFromURL("https://h/a/b/pic.png?x=1"), "pic.png?x=1");
  // Nothing follows the last slash, so the whole address comes back instead of an empty name.
  EXPECT_EQ(Utility::getFileNameFromURL("https://h/a/"), "https://h/a/");
  EXPECT_EQ(Utility::getFileNameFromURL("plain.txt"), "plain.txt");
  EXPECT_EQ(Utility::getFileNameFromURL(""), "");
}

TEST(Utility, SamePositionIsStrictAndComparesContentSpace) {
  engine::Group root;
  auto left = engine::make<engine::Group>(&root);
  left->setPosition(100, 50);
  auto a = engine::make<engine::Rect>(left.get(), 10, 10);
  a->setPosition(10, 10);  // content (110, 60)
  auto b = engine::make<engine::Rect>(&root, 10, 10);
  b->setPosition(130, 60);
  EXPECT_FALSE(Utility::doesObjectsOnSamePosition(a.get(), b.get(), 20, 5));  // exactly dx apart
  EXPECT_TRUE(Utility::doesObjectsOnSamePosition(a.get(), b.get(), 20.5, 1));
  EXPECT_FALSE(Utility::doesObjectsOnSamePosition(a.get(), nullptr, 100, 100));
  // The parent stands at 100 and doubles the child's 10, which gives 120. That is 10 from b's 130
  // and inside 10.5.
  left->xScale = 2;  // the child's origin moves to content x 120
  EXPECT_TRUE(Utility::doesObjectsOnSamePosition(a.get(), b.get(), 10.5, 1));
}

TEST(Utility, RandomDrawsKeepTheirBoundsAndNeverHang) {
  Clocked c;
  for (int i = 0; i < 200; ++i) {
    // The arguments are the excluded number, the highest and the lowest, which is 1 when left out.
    // Excluding 1 from 1..2 leaves only 2.
    EXPECT_EQ(c.u.getRandomNumber(1, 2), 2);
    auto v = c.u.getRandomNumber(std::nullopt, 5);
    ASSERT_TRUE(v);
    EXPECT_GE(*v, 1);
    EXPECT_LE(*v, 5);
    auto w = c.u.getRandomNumber(9, 4, 3);  // an exclusion outside the range excludes nothing
    ASSERT_TRUE(w);
    EXPECT_TRUE(*w == 3 || *w == 4);
    auto one = c.u.getRandomArray(1, 6, 2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0], 2);
    const double f = c.u.randomFraction();
    EXPECT_GE(f, 0);
    EXPECT_LT(f, 1);
  }
  // Nothing left to draw: an answer, not a loop.
  EXPECT_FALSE(c.u.getRandomNumber(3, 3, 3));
  // The highest, 1, lies below the lowest, 2, so the range is empty even with nothing excluded.
  EXPECT_FALSE(c.u.getRandomNumber(std::nullopt, 1, 2));
  auto four = c.u.getRandomArray(4, 4);
  std::sort(four.begin(), four.end());
  EXPECT_EQ(four, (std::vector<int>{1, 2, 3, 4}));
  auto capped = c.u.getRandomArray(5, 4, 2);  // only 1, 3 and 4 can be drawn
  std::sort(capped.begin(), capped.end());
  EXPECT_EQ(capped, (std::vector<int>{1, 3, 4}));
  EXPECT_TRUE(c.u.getRandomArray(3, 0).empty());
}

TEST(Utility, ShuffleReseedsFromTheTimerMillisecond) {
  Clocked c;
  std::vector<int> empty;
  EXPECT_TRUE(c.u.shuffleTable(empty).empty());
  std::vector<int> a(12), b(12);
  for (int i = 0; i < 12; ++i) a[i] = b[i] = i;
  c.now = 4242;
  c.u.shuffleTable(a);
  c.u.randomInt(1, 100);  // draws in between do not matter: the next shuffle reseeds
  c.u.shuffleTable(b);
  EXPECT_EQ(a, b);
  // Twelve distinct values show that the shuffle only reorders and neither loses nor doubles an
  // entry.
  EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 12u);
}

TEST(Utility, ShuffleWithoutReseedDrawsTwoShufflesInOneMillisecondApartAndReachesEveryOrder) {
  Clocked c;
  c.now = 4242;
  std::vector<int> empty, one{7};
  EXPECT_TRUE(c.u.shuffle(empty).empty());
  EXPECT_EQ(c.u.shuffle(one), std::vector<int>{7});
  // Pairs of three-row shuffles on a clock that never moves, as one round of size matching does.
  std::set<std::vector<int>> orders;
  int same = 0;
  for (int k = 0; k < 600; ++k) {
    std::vector<int> a{1, 2, 3}, b{1, 2, 3};
    c.u.shuffle(a);
    c.u.shuffle(b);
    // One pair in six should agree, about 100 of 600. A shuffle that reseeded from the still clock
    // would agree all 600 times.
    same += a == b;
    orders.insert(a);
    EXPECT_EQ(std::set<int>(a.begin(), a.end()), (std::set<int>{1, 2, 3}));
  }
  EXPECT_EQ(orders.size(), 6u);
  // Independent shuffles agree a sixth of the time, never always.
  EXPECT_GT(same, 50);
  EXPECT_LT(same, 160);
}

TEST(Utility, TablesColoursAndDistances) {
  nlohmann::json src = {{"a", {{"b", {1, 2}}}}, {"n", 3}};
  auto copy = Utility::copyTable(src);
  ASSERT_TRUE(copy);
  (*copy)["a"]["b"][0] = 99;
  EXPECT_EQ(src["a"]["b"][0], 1);
  // A value that is not a table gives an empty result.
  EXPECT_FALSE(Utility::copyTable(5));
  auto dark = Utility::darkenColor({1, 0.5f, 0});
  EXPECT_NEAR(dark[0], 0.9, 1e-6);
  EXPECT_NEAR(dark[1], 0.45, 1e-6);
  EXPECT_EQ(dark[2], 0);
  EXPECT_DOUBLE_EQ(Utility::getDistance(0, 0, 3, 4), 5);
  EXPECT_DOUBLE_EQ(Utility::getDistance(3), 3);
  EXPECT_DOUBLE_EQ(Utility::getTimeToCoverDistance(60), 100);
}
