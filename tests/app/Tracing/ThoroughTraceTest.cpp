// The dotted-line trace on the virtual clock, on the digit 1 (one straight stroke) and the digit
// 4 (whose second stroke starts where the first ends): when touches begin to count, which dots a
// touch may start on, the drain, the idle demonstration and the touch that goes on.

#include "TracingSupport.hpp"

using engine::TouchEvent;
using tracingtest::Screen;

namespace {

struct DigitOne : Screen {
  explicit DigitOne(int level = 2) { EXPECT_TRUE(open("123_trace_game", level)); }
  app::tracing::CharPath& stroke(int k = 1) { return *thorough()->strokes()[static_cast<size_t>(k - 1)]; }
  // Time since the sub-activity was built (at the level's tap, 600 ms of settling ago).
  void untilTouchesCount() { h.advance(2200 - 600 + 50); }
};

}  // namespace

TEST(ThoroughTrace, TouchesCountFrom2200MsAlsoForAFingerAlreadyDown) {
  DigitOne t;
  ASSERT_EQ(t.subId(), "numberThorough");
  t.touch(TouchEvent::Began, t.dot(t.stroke(), 1));
  t.frame();
  EXPECT_EQ(t.stroke().progress(), 0);
  t.untilTouchesCount();
  ASSERT_TRUE(t.thorough()->touchesCount());
  t.touch(TouchEvent::Moved, t.dot(t.stroke(), 3));  // the touch that began too early stays ignored
  t.frame();
  EXPECT_EQ(t.stroke().progress(), 0);
  t.touch(TouchEvent::Ended, t.dot(t.stroke(), 3));
  t.touch(TouchEvent::Began, t.dot(t.stroke(), 2));  // a new touch works
  t.frame();
  EXPECT_EQ(t.stroke().progress(), 2);
}

TEST(ThoroughTrace, ATouchFillsOnlyFromDotsOneToFive) {
  struct Case {
    int startDot, progress;
  };
  for (Case c : {Case{6, 0}, {10, 0}, {5, 5}, {1, 1}}) {
    SCOPED_TRACE(c.startDot);
    DigitOne t;
    t.untilTouchesCount();
    t.touch(TouchEvent::Began, t.dot(t.stroke(), c.startDot));
    t.frame();
    EXPECT_EQ(t.stroke().progress(), c.progress);
    t.touch(TouchEvent::Moved, t.dot(t.stroke(), 20));
    t.frame();
    EXPECT_EQ(t.stroke().progress(), c.progress ? 20 : 0);  // a touch that may not trace fills nothing
  }
}

TEST(ThoroughTrace, LiftingAtThirtyDrainsTwoDotsAFrameOverFifteenFrames) {
  DigitOne t;
  t.untilTouchesCount();
  t.touch(TouchEvent::Began, t.dot(t.stroke(), 1));
  for (int n = 2; n <= 30; ++n) t.touch(TouchEvent::Moved, t.dot(t.stroke(), n));
  t.frame();
  ASSERT_EQ(t.stroke().progress(), 30);
  t.touch(TouchEvent::Ended, t.dot(t.stroke(), 30));
  engine::Runtime& rt = t.h.engine->runtime();
  std::vector<int> shown;
  const int64_t first = rt.frameCount();
  while (rt.frameCount() < first + 17) {
    rt.advance(1);
    if (rt.frameCount() != static_cast<int64_t>(first + shown.size() + 1)) continue;
    int visible = 0;
    for (const auto& child : t.stroke().children())
      if (auto* c = dynamic_cast<engine::Circle*>(child.get()); c && c->id.empty() && c->isVisible) ++visible;
    shown.push_back(visible);
  }
  std::vector<int> expected;
  for (int k = 30; k >= 2; k -= 2) expected.push_back(k);
  expected.push_back(0);
  expected.push_back(0);
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(t.stroke().animInProgress());
  // The next touch must begin on dots 1 to 5 again.
  t.touch(TouchEvent::Began, t.dot(t.stroke(), 30));
  t.frame();
  EXPECT_EQ(t.stroke().progress(), 0);
}

TEST(ThoroughTrace, TenIdleSecondsShowTheFillTo48DotsOnceAndTouchesWaitForIt) {
  DigitOne t;
  // Enabled when built; 10 s later the demonstration runs 2 dots a frame.
  t.h.advance(app::tracing::CharPath::kIdleMs - 600 - 100);
  EXPECT_FALSE(t.stroke().animInProgress());
  t.h.advance(200);
  ASSERT_TRUE(t.stroke().animInProgress());
  t.touch(TouchEvent::Began, t.dot(t.stroke(), 1));  // consumed, changes nothing
  int highest = 0, frames = 0;
  while (t.stroke().animInProgress() && frames < 60) {
    highest = std::max(highest, t.stroke().progress());
    t.h.engine->runtime().advance(33);
    ++frames;
  }
  t.touch(TouchEvent::Ended, t.dot(t.stroke(), 1));
  EXPECT_EQ(highest, 48);
  EXPECT_EQ(t.stroke().progress(), 0);
  EXPECT_FALSE(t.stroke().animInProgress());
  // Not again without a new drain.
  t.h.advance(app::tracing::CharPath::kIdleMs + 1000);
  EXPECT_FALSE(t.stroke().animInProgress());
  EXPECT_EQ(t.stroke().progress(), 0);
}

TEST(ThoroughTrace, TheTouchThatCompletesAStrokeGoesOnIntoTheNextAndTheLastEndsTheTrace) {
  DigitOne t(5);  // the digit 4: the cross stroke starts where the slanted one ends
  t.untilTouchesCount();
  auto& first = t.stroke(1);
  auto& second = t.stroke(2);
  t.touch(TouchEvent::Began, t.dot(first, 1));
  for (int n = 2; n <= 50; ++n) t.touch(TouchEvent::Moved, t.dot(first, n));
  EXPECT_TRUE(first.isCompleted());
  EXPECT_TRUE(second.enabled());
  EXPECT_GE(second.progress(), 1);  // the same touch began on the next stroke
  for (int n = 2; n <= 50; ++n) t.touch(TouchEvent::Moved, t.dot(second, n));
  EXPECT_TRUE(second.isCompleted());
  t.touch(TouchEvent::Ended, t.dot(second, 50));
  auto& third = t.stroke(3);
  t.frame();
  t.touch(TouchEvent::Began, t.dot(third, 1));
  for (int n = 2; n <= 50; ++n) t.touch(TouchEvent::Moved, t.dot(third, n));
  EXPECT_TRUE(third.isCompleted());
  t.touch(TouchEvent::Ended, t.dot(third, 50));
  // The word 300 ms after the last stroke, then the free-hand trace after the 1000 ms gap.
  t.h.audio().clear();
  t.h.advance(250);
  EXPECT_TRUE(t.h.audio().plays().empty());
  t.h.advance(100);
  ASSERT_FALSE(t.h.audio().plays().empty());
  EXPECT_NE(t.h.audio().plays().back().name.find("number_4"), std::string::npos);
  EXPECT_EQ(t.subId(), "numberThorough");
  t.h.advance(1000);
  EXPECT_EQ(t.subId(), "numberRough");
}
