// The tap quizzes on the virtual clock, opened by the developer tools: a colour round solved by
// exactly its right tiles whatever wrong taps come between, taps ignored while any tile's feedback
// runs, the missing letter's one chance, the counting quiz's options, and the home button that
// only says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Services.hpp"
#include "app/scene/TapQuizActivities.hpp"
#include "app/utilities/test.hpp"
#include "engine/display/Text.hpp"
#include "support/AppHarness.hpp"
#include "support/DeveloperScene.hpp"

using app::AlphabetGameActivity2;
using app::ColorsGameActivity1;
using app::NumbersGameActivity1;

namespace {

// Each test builds its own Quiz, so no state carries over from one to the next. `h` is declared
// before `dev`, so the module is destroyed first, while the harness still exists.
template <class S>
struct Quiz {
  Quiz() {
    h.toMenu();
    h.quietMenu();
    apptest::openFromDeveloperTools<S>(h, dev, S::kName);
  }
  // Looks the scene up afresh at each call and gives null once it is gone or if it is of another
  // type, so tests check the result before using it.
  S* a() { return dynamic_cast<S*>(h.scenes().getScene(S::kName)); }
  // Taps the object at the centre of `o` (the centre it has now).
  void tapAt(const engine::DisplayObject& o) {
    // Worked out at the moment of the tap, so a tile that has moved since it was built is still
    // hit. The clock then runs 1 ms, which the timings in the tests below have to count.
    const engine::Point c = o.localToContent(0, 0);
    h.engine->touch().tap(c.x, c.y);
    h.advance(1);
  }
  // The console lines written while `fn` runs.
  static std::string console(const std::function<void()>& fn) {
    // A failed ASSERT inside `fn` returns only from `fn`, so the capture is still closed here and
    // the test goes on with what was written up to then.
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
  }
  static int count(const std::string& text, const std::string& line) {
    int n = 0;
    // Resumes one character after each match, not after its end, so overlapping matches would
    // count too.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
  }
  apptest::Harness h;
  std::unique_ptr<app::DeveloperModule> dev;
};

}  // namespace

TEST(ColorsGameActivity1, ARoundIsSolvedByExactlyItsRightTilesWhateverWrongTapsComeBetween) {
  // 0 taps no wrong tile, 1 taps one before each right tile, and 2 before every second one: with
  // five right tiles, before those at i = 0, 2 and 4.
  for (int wrongEvery : {0, 1, 2}) {
    SCOPED_TRACE(wrongEvery);
    Quiz<ColorsGameActivity1> q;
    ColorsGameActivity1* a = q.a();
    ASSERT_NE(a, nullptr);
    const int r = a->rightTiles();
    ASSERT_GE(r, 3);
    ASSERT_LE(r, 5);
    EXPECT_EQ(a->tiles().size(), 15u);
    EXPECT_EQ(std::count_if(a->tiles().begin(), a->tiles().end(), [](auto& t) { return t->isAnswer; }), r);
    const std::string out = q.console([&] {
      for (int i = 0; i < r; ++i) {
        // The first test also keeps the remainder from being taken by zero.
        if (wrongEvery && i % wrongEvery == 0) {
          ASSERT_TRUE(q.h.tap("option"));
          q.h.advance(200);  // past the 160 ms wobble
        }
        // Checked before each right tap, so the round may not count as solved until the last of
        // its `r` tiles has been tapped.
        EXPECT_FALSE(a->isAllAnswersTapped());
        ASSERT_TRUE(q.h.tap("answer"));
        q.h.advance(250);  // past the 200 ms swell
      }
    });
    EXPECT_TRUE(a->isAllAnswersTapped());
    EXPECT_EQ(q.count(out, "right answer pressed"), r);
    EXPECT_EQ(q.count(out, "level complete play level finish and start next level"), 1);
    EXPECT_EQ(q.h.find("answer"), nullptr);  // every right tile gone
    // The loop's last 250 ms count towards the wait: the second round must be absent at 1950 ms
    // and built by 2050 ms.
    q.h.advance(1700);                       // 1950 ms after the last right tap
    EXPECT_EQ(a->roundsBuilt(), 1);
    q.h.advance(100);
    EXPECT_EQ(a->roundsBuilt(), 2);
    EXPECT_EQ(a->tiles().size(), 15u);
    EXPECT_NE(q.h.find("answer"), nullptr);
  }
}

TEST(ColorsGameActivity1, TapsDuringAnyTilesFeedbackAreIgnored) {
  Quiz<ColorsGameActivity1> q;
  ColorsGameActivity1* a = q.a();
  ASSERT_NE(a, nullptr);
  std::vector<std::shared_ptr<app::ColourTile>> right, wrong;
  // Holding shared pointers keeps the tiles readable after the board drops them. With 3 to 5 right
  // tiles among 15, right[2] and wrong[0] both exist.
  for (const auto& t : a->tiles()) (t->isAnswer ? right : wrong).push_back(t);
  // A right tap, then another right tile within 200 ms: ignored.
  q.tapAt(*right[0]);
  // With the 1 ms in each tapAt, the second tap comes at 151 ms, inside the 200 ms swell, and the
  // third at 212 ms, after it.
  q.h.advance(150);
  q.tapAt(*right[1]);
  EXPECT_FALSE(right[1]->isPressed);
  q.h.advance(60);
  q.tapAt(*right[1]);
  EXPECT_TRUE(right[1]->isPressed);
  q.h.advance(250);
  // A wrong tile wobbles for 160 ms; tapped again during it nothing happens, after it again.
  std::string out = q.console([&] {
    // The repeat on the same tile comes at 101 ms and the right tile's tap at 102 ms, both inside
    // the 160 ms wobble, so only this first tap is reported.
    q.tapAt(*wrong[0]);
    q.h.advance(100);
    EXPECT_TRUE(wrong[0]->isAnimInProcess);
    q.tapAt(*wrong[0]);
    q.tapAt(*right[2]);
  });
  EXPECT_EQ(q.count(out, "wrong answer pressed"), 1);
  EXPECT_FALSE(right[2]->isPressed);
  q.h.advance(100);
  EXPECT_FALSE(wrong[0]->isAnimInProcess);
  EXPECT_FLOAT_EQ(wrong[0]->rotation, 0);
  // A wrong tile is not used up: once its wobble is over it answers and wobbles again.
  out = q.console([&] { q.tapAt(*wrong[0]); });
  EXPECT_EQ(q.count(out, "wrong answer pressed"), 1);
  EXPECT_TRUE(wrong[0]->isAnimInProcess);
}

TEST(ColorsGameActivity1, LeavingDuringTheWaitBuildsNoRoundAndHomeOnlySaysSo) {
  Quiz<ColorsGameActivity1> q;
  ColorsGameActivity1* a = q.a();
  const std::string out = q.console([&] {
    ASSERT_TRUE(q.h.tap("home"));
    q.h.advance(1000);
  });
  EXPECT_EQ(q.count(out, "back button pressed"), 1);
  EXPECT_EQ(q.h.scene(), ColorsGameActivity1::kName);
  // The last tap leaves only 250 ms of the wait behind it, so the scene is left with the next
  // round still pending. The 3000 ms that follow run well past the moment it would have been
  // built, and `a` is not used again because the scene is gone.
  for (int i = 0; i < a->rightTiles(); ++i) {
    ASSERT_TRUE(q.h.tap("answer"));
    q.h.advance(250);
  }
  ASSERT_EQ(q.dev->run("scene.MainScrollMenu"), "");
  q.h.advance(3000);
  EXPECT_EQ(q.h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(q.h.scenes().getScene(ColorsGameActivity1::kName), nullptr);
}

TEST(AlphabetGameActivity2, TheRightLetterGlidesIntoTheGapAndAWrongFirstAnswerLeavesItOpenForGood) {
  {
    Quiz<AlphabetGameActivity2> q;
    ASSERT_NE(q.a(), nullptr);
    EXPECT_EQ(q.a()->word(), "apple");
    const std::string out = q.console([&] { ASSERT_TRUE(q.h.tap("letter_A")); });
    EXPECT_EQ(q.count(out, "play the next level"), 1);
    q.h.advance(1000);
    const engine::Point slot = q.h.centreOf("slot_1");
    bool landed = false;
    engine::Group* board = dynamic_cast<engine::Group*>(q.h.find("board"));
    ASSERT_NE(board, nullptr);
    // The gliding letter is looked for by its text among the board's direct children. Both centres
    // are in content coordinates, so they compare directly, to within half a unit.
    for (const auto& c : board->children())
      if (auto* t = dynamic_cast<engine::Text*>(c.get()); t && t->text() == "A") {
        const engine::Point at = t->localToContent(0, 0);
        landed = std::abs(at.x - slot.x) < 0.5f && std::abs(at.y - slot.y) < 0.5f;
      }
    EXPECT_TRUE(landed);
  }
  {
    Quiz<AlphabetGameActivity2> q;
    std::string wrongId;
    // The wrong letters on offer are not fixed, so the first one found from B onwards is used.
    for (char c = 'B'; c <= 'Z' && wrongId.empty(); ++c)
      if (q.h.find(std::string("letter_") + c)) wrongId = std::string("letter_") + c;
    ASSERT_FALSE(wrongId.empty());
    const std::string out = q.console([&] {
      ASSERT_TRUE(q.h.tap(wrongId));
      ASSERT_TRUE(q.h.tap("letter_A"));
      q.h.advance(1500);
    });
    EXPECT_EQ(q.count(out, "wrong answer pressed"), 1);
    EXPECT_EQ(q.count(out, "play the next level"), 0);
    EXPECT_TRUE(q.a()->answered());
  }
}

TEST(AlphabetGameActivity2, FiveDifferentLettersOneOfThemA) {
  for (int visit = 0; visit < 10; ++visit) {
    Quiz<AlphabetGameActivity2> q;
    int shown = 0;
    // Each id adds at most one, so a letter shown twice would leave the sum below five.
    for (char c = 'A'; c <= 'Z'; ++c) shown += q.h.find(std::string("letter_") + c) != nullptr;
    EXPECT_EQ(shown, 5);
    EXPECT_NE(q.h.find("letter_A"), nullptr);
  }
}

TEST(NumbersGameActivity1, OptionsAreFiveDifferentNumbersFromOneToTenHoldingTheAnswer) {
  for (int visit = 0; visit < 25; ++visit) {
    Quiz<NumbersGameActivity1> q;
    ASSERT_NE(q.a(), nullptr);
    const int answer = q.a()->answer();
    EXPECT_GE(answer, 1);
    EXPECT_LE(answer, 3);
    const auto& o = q.a()->options();
    ASSERT_EQ(o.size(), 5u);
    // A set drops duplicates, so a repeated option would make it smaller than five.
    EXPECT_EQ(std::set<int>(o.begin(), o.end()).size(), 5u);
    EXPECT_EQ(std::count(o.begin(), o.end(), answer), 1);
    for (int n : o) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, 10);
    }
    if (visit == 0) {
      // The options all differ, so if o[0] is the answer, o[1] cannot be.
      const int wrong = o[0] == answer ? o[1] : o[0];
      const std::string out = q.console([&] {
        // Right and wrong alternate twice, and all four taps must be reported: unlike the missing
        // letter, an answer here does not close the question.
        for (int k = 0; k < 2; ++k) {
          ASSERT_TRUE(q.h.tap("number_" + std::to_string(answer)));
          ASSERT_TRUE(q.h.tap("number_" + std::to_string(wrong)));
        }
      });
      EXPECT_EQ(q.count(out, "user pressed the right answer"), 2);
      EXPECT_EQ(q.count(out, "user pressed the wrong answer"), 2);
    }
  }
}
