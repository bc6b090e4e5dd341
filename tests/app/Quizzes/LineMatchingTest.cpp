// The line-matching boards on the virtual clock, opened by the developer tools: the edges of the
// areas and of the hit square, the line's colour in the band, leaving the outer area, wrong
// targets passed on the way, what cannot start a line, the counting screen's five batches, and
// the authored batches' dots inside their areas and clear of their balls.

#include <gtest/gtest.h>

#include <set>

#include "app/Services.hpp"
#include "app/scene/LineMatchingActivities.hpp"
#include "app/utilities/test.hpp"
#include "support/AppHarness.hpp"
#include "support/DeveloperScene.hpp"

using app::AlphabetGameActivity1;
using app::ColorsGameActivity2;
using app::LineMatchingScene;
using app::NumbersGameActivity2;
using engine::TouchEvent;

namespace {

// Runs one line-matching scene in its own harness and drives it by touch. S::kName both opens the
// scene and finds it again, so S must be the type registered under that name. The members are
// destroyed in reverse order, dev before the harness it was opened with.
template <class S>
struct Board {
  Board() {
    h.toMenu();
    h.quietMenu();
    apptest::openFromDeveloperTools<S>(h, dev, S::kName);
  }
  // Looked up on every call rather than kept; null when no scene of that name is open or it is not
  // an S, which the first test asserts before using it.
  S* a() { return dynamic_cast<S*>(h.scenes().getScene(S::kName)); }
  // An unknown key records a failure without stopping the test and falls back to the first end, so
  // the reference is valid as long as the board has at least one.
  const LineMatchingScene::End& start(const std::string& key) {
    for (const auto& s : a()->starts())
      if (s.key == key) return s;
    ADD_FAILURE() << "no start " << key;
    return a()->starts().front();
  }
  const LineMatchingScene::End& target(const std::string& key) {
    for (const auto& t : a()->targets())
      if (t.key == key) return t;
    ADD_FAILURE() << "no target " << key;
    return a()->targets().front();
  }
  // The clock runs 34 ms after each event, and the timings further down count on that.
  void touch(TouchEvent::Phase phase, engine::Point p) {
    h.engine->touch().inject(phase, p.x, p.y);
    h.advance(34);
  }
  // Draws from the start's dot through the points given and lets go at the last one (or not).
  void draw(const std::string& key, const std::vector<engine::Point>& via, bool lift = true) {
    // With lift false the finger stays down, and the caller has to send the Ended itself. With no
    // via points the touch ends on the start's own dot.
    touch(TouchEvent::Began, start(key).dot);
    for (const auto& p : via) touch(TouchEvent::Moved, p);
    if (lift) touch(TouchEvent::Ended, via.empty() ? start(key).dot : via.back());
  }
  // A single Moved jumps from dot to dot, so nothing lying between them is touched. It relies on a
  // start and its target sharing one key.
  void match(const std::string& key) { draw(key, {target(key).dot}); }
  // Returns what fn writes to stderr. GoogleTest holds one stderr capture at a time, so these
  // calls must not be nested.
  static std::string console(const std::function<void()>& fn) {
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
  }
  apptest::Harness h;
  std::unique_ptr<app::DeveloperModule> dev;
};

bool isRed(const engine::Line& l) {
  const engine::Color c = l.strokeColor;
  return c.r == 1 && c.g == 0 && c.b == 0;
}
bool isWhite(const engine::Line& l) {
  const engine::Color c = l.strokeColor;
  return c.r == 1 && c.g == 1 && c.b == 1;
}

}  // namespace

TEST(LineMatching, AnAreasEdgeIsInsideAndTheHitSquaresEdgeIsAHit) {
  Board<NumbersGameActivity2> b;
  ASSERT_NE(b.a(), nullptr);
  const engine::Bounds red = b.a()->redzoneRect(), play = b.a()->playableRect();
  const engine::Point dot = b.target("3").dot;
  struct Case {
    engine::Point p;
    bool kept, white;
  };
  // In order: the playable area's left edge, still white; the outer area's left edge, red but
  // kept; half a unit beyond that, dropped; and the outer area's yMax edge, red. None of them
  // matches, so start 3 can be drawn from again each time.
  for (const Case& c : {Case{{play.xMin, dot.y}, true, true}, Case{{red.xMin, dot.y}, true, false},
                        Case{{red.xMin - 0.5f, dot.y}, false, false}, Case{{dot.x, red.yMax}, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    b.draw("3", {c.p}, false);
    EXPECT_EQ(b.a()->lineInProgress(), c.kept);
    if (c.kept) {
      ASSERT_NE(b.a()->line(), nullptr);
      EXPECT_EQ(isWhite(*b.a()->line()), c.white);
      EXPECT_EQ(isRed(*b.a()->line()), !c.white);
    } else {
      EXPECT_EQ(b.a()->line(), nullptr);
      EXPECT_EQ(b.h.find("line"), nullptr);
    }
    b.touch(TouchEvent::Ended, c.p);
    EXPECT_FALSE(b.a()->lineInProgress());
  }
  // 30.01 beyond the dot is no hit, 30 is.
  b.draw("3", {{dot.x + 30.01f, dot.y}}, false);
  EXPECT_TRUE(b.a()->lineInProgress());
  // Both offsets are exactly 30, about 42.4 from the dot in a straight line, so this hits only
  // because the area is a square whose edge counts.
  b.touch(TouchEvent::Moved, {dot.x + 30, dot.y - 30});
  EXPECT_FALSE(b.a()->lineInProgress());
  EXPECT_TRUE(b.start("3").isMatched);
  EXPECT_NE(b.h.find("line_3"), nullptr);
}

TEST(LineMatching, RedInTheBandWhiteAgainInsideAndGoneAtOnceOutside) {
  Board<NumbersGameActivity2> b;
  const engine::Bounds red = b.a()->redzoneRect(), play = b.a()->playableRect();
  const engine::Point s = b.start("2").dot;
  // Halfway between the two left edges, which is outside the playable area but inside the outer
  // one.
  const engine::Point band{(red.xMin + play.xMin) / 2, s.y};
  b.draw("2", {band}, false);
  ASSERT_NE(b.a()->line(), nullptr);
  EXPECT_TRUE(isRed(*b.a()->line()));
  // Red and white both have full red, so zero green shows that the end circle changed colour with
  // the line.
  EXPECT_EQ(b.a()->lineEndCircle()->paint.fill.get().g, 0);
  b.touch(TouchEvent::Moved, {s.x + 10, s.y});
  EXPECT_TRUE(isWhite(*b.a()->line()));
  b.touch(TouchEvent::Moved, {red.xMin - 5, s.y});  // the finger is still down
  EXPECT_FALSE(b.a()->lineInProgress());
  EXPECT_EQ(b.h.find("line"), nullptr);
  EXPECT_EQ(b.h.find("drag_handle"), nullptr);
  // Coming back, even onto the right target, draws nothing until a new touch begins.
  b.touch(TouchEvent::Moved, b.target("2").dot);
  b.touch(TouchEvent::Ended, b.target("2").dot);
  EXPECT_FALSE(b.start("2").isMatched);
  // The dropped line has not used up its start: a new Began on it can still match.
  b.match("2");
  EXPECT_TRUE(b.start("2").isMatched);
}

TEST(LineMatching, WrongTargetsPassedOnTheWayThenTheRightOneKeepEveryPoint) {
  Board<NumbersGameActivity2> b;
  const std::vector<engine::Point> via = {b.target("1").dot, b.target("4").dot, b.target("3").dot};
  b.draw("2", via, false);
  ASSERT_TRUE(b.a()->lineInProgress());
  // Held here so that its points can be counted after the match, when no line is in progress.
  const std::shared_ptr<engine::Line> line = b.a()->line();
  // This is the fourth move after three wrong targets, so the line should hold 2 + 2 * 4 + 2 = 12
  // points.
  b.touch(TouchEvent::Moved, b.target("2").dot);
  EXPECT_FALSE(b.a()->lineInProgress());
  EXPECT_TRUE(b.start("2").isMatched);
  // The start dot and the first touch, two points a move, and the target's dot with its step.
  EXPECT_EQ(line->points().size(), 2u + 2 * (via.size() + 1) + 2);
  EXPECT_NE(b.h.find("line_2"), nullptr);
  b.touch(TouchEvent::Ended, b.target("2").dot);
  EXPECT_NE(b.h.find("line_2"), nullptr);  // lifting the finger afterwards keeps it
}

TEST(LineMatching, AMatchedStartOrASecondFingerDrawsNothingAndALiftedLineIsGone) {
  Board<NumbersGameActivity2> b;
  b.match("1");
  b.touch(TouchEvent::Began, b.start("1").dot);
  EXPECT_FALSE(b.a()->lineInProgress());
  b.touch(TouchEvent::Ended, b.start("1").dot);
  b.draw("4", {b.target("3").dot}, false);
  ASSERT_TRUE(b.a()->lineInProgress());
  const auto first = b.a()->line();
  // Injected directly because the touch helper takes no finger number; the first finger is still
  // down and its line must stay the same object.
  b.h.engine->touch().inject(TouchEvent::Began, b.start("2").dot.x, b.start("2").dot.y, 1);
  b.h.advance(34);
  EXPECT_EQ(b.a()->line(), first);
  b.touch(TouchEvent::Ended, b.target("3").dot);  // on a wrong target: removed, the start stays free
  EXPECT_FALSE(b.a()->lineInProgress());
  EXPECT_TRUE(first->removed());
  EXPECT_FALSE(b.start("4").isMatched);
}

TEST(LineMatching, TheCountingBatchesFollowOneAnotherAndTheLastBoardStays) {
  Board<NumbersGameActivity2> b;
  const std::vector<std::vector<std::string>> counts = {
      {"1", "2", "3", "4"}, {"5", "6", "7"}, {"8", "9", "10"}, {"2", "4", "6", "8"}, {"1", "3", "5", "7"}};
  for (size_t k = 0; k < counts.size(); ++k) {
    SCOPED_TRACE(k + 1);
    ASSERT_EQ(b.a()->batchNumber(), static_cast<int>(k + 1));
    // A multiset, so a key that appeared on two starts would show up as a difference.
    std::multiset<std::string> keys;
    for (const auto& s : b.a()->starts()) keys.insert(s.key);
    EXPECT_EQ(keys, std::multiset<std::string>(counts[k].begin(), counts[k].end()));
    // The completion message is written during the last match, so the matching itself has to run
    // inside the capture.
    const std::string out = b.console([&] {
      for (const auto& key : counts[k]) b.match(key);
    });
    EXPECT_NE(out.find("all the objects matched for this batch"), std::string::npos);
    const int built = b.a()->boardsBuilt();
    b.h.advance(850);  // 884 ms after the last match, with the finger's lift
    // The finished board stays a second; every start is matched, so no line can start.
    EXPECT_EQ(b.a()->boardsBuilt(), built);
    b.touch(TouchEvent::Began, b.a()->starts().front().dot);
    EXPECT_FALSE(b.a()->lineInProgress());
    b.touch(TouchEvent::Ended, b.a()->starts().front().dot);
    // At most 34 + 34 + 850 + 34 + 34 = 986 ms have passed since the last target was reached, so
    // the second runs out within these 200 ms and the next batch's messages land in this capture.
    const std::string next = b.console([&] { b.h.advance(200); });
    // k counts from 0 and batches from 1, so after k = 0 the messages must name batch 2.
    if (k + 1 < counts.size()) {
      EXPECT_EQ(b.a()->boardsBuilt(), built + 1);
      EXPECT_NE(next.find("batchIdCount : " + std::to_string(k + 2)), std::string::npos);
      EXPECT_NE(next.find("batchId : batch_" + std::to_string(k + 2)), std::string::npos);
    } else {
      EXPECT_NE(out.find("game play is completed show game end"), std::string::npos);
      b.h.advance(5000);
      EXPECT_EQ(b.a()->boardsBuilt(), built);
      EXPECT_NE(b.h.find("line_7"), nullptr);
    }
  }
}

TEST(LineMatching, EveryBatchsDotsLieInsideItsPlayableAreaAndClearOfItsBalls) {
  Board<NumbersGameActivity2> b;
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const engine::Bounds play = b.a()->playableRect();
    auto inside = [&](engine::Point p) {
      return p.x >= play.xMin && p.x <= play.xMax && p.y >= play.yMin && p.y <= play.yMax;
    };
    for (const auto& s : b.a()->starts()) EXPECT_TRUE(inside(s.dot)) << "start " << s.key;
    for (const auto& t : b.a()->targets()) EXPECT_TRUE(inside(t.dot)) << "target " << t.key;
    if (k == 5) break;
    for (const auto& s : b.a()->starts()) b.match(s.key);
    // Longer than the second a finished board stays, so the next pass reads the following batch.
    b.h.advance(1100);
  }
  // The ball groups as authored, around their own dots: no ball's square comes within the dot's
  // radius of it.
  for (const auto& batch : app::QuizContent::batches())
    for (const auto& e : batch.entries) {
      // Each ball counts as a 50 by 50 square around its centre, and the authored dot is an offset
      // from the middle of the box around all of them.
      engine::Bounds box;
      for (const auto& p : e.questionSection) box.add(engine::Bounds::of(p.x - 25, p.y - 25, 50, 50));
      const float cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
      const engine::Point dot{cx + e.objsDot.x, cy + e.objsDot.y};
      // The larger of the two axis gaps decides. A ball 60 across and 10 down from the dot gives
      // 35 and -15, so 35 is compared with the radius.
      for (const auto& p : e.questionSection)
        EXPECT_GT(std::max(std::abs(dot.x - p.x) - 25, std::abs(dot.y - p.y) - 25),
                  LineMatchingScene::kDotRadius)
            << batch.id << " count " << e.answerId;
      EXPECT_EQ(e.questionSection.size(), static_cast<size_t>(e.answerId)) << batch.id;
    }
}

TEST(LineMatching, LetterAndColourBoardsHoldFiveDifferentKeysEachWithOneTargetAndThenStay) {
  // Both boards are opened anew on every pass, since a finished one stays as it is and cannot be
  // played again.
  for (int visit = 0; visit < 6; ++visit) {
    auto check = [](auto& b) {
      std::set<std::string> starts, targets;
      for (const auto& s : b.a()->starts()) starts.insert(s.key);
      for (const auto& t : b.a()->targets()) targets.insert(t.key);
      // Sets drop repeated keys, so a size of 5 means five different ones.
      EXPECT_EQ(starts.size(), 5u);
      EXPECT_EQ(starts, targets);
      for (const auto& key : starts) b.match(key);
      // Five seconds is well past the counting screen's one-second change of board, yet nothing
      // may be printed or rebuilt here.
      EXPECT_EQ(b.console([&] { b.h.advance(5000); }), "");
      EXPECT_EQ(b.a()->boardsBuilt(), 1);
      for (const auto& key : starts) EXPECT_NE(b.h.find("line_" + key), nullptr) << key;
    };
    Board<AlphabetGameActivity1> letters;
    check(letters);
    Board<ColorsGameActivity2> colours;
    check(colours);
  }
}
