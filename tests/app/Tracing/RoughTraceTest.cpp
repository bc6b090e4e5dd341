// The free-hand trace on the virtual clock: straying and lifting erase only the current stroke,
// the erase's timeline with touches refused, fingers that jump, the last stroke completed inside
// a fast move, and the snap, the word and the end.

#include "TracingSupport.hpp"

using engine::TouchEvent;
using tracingtest::RoughTrace;
using tracingtest::Screen;

namespace {

// The free-hand trace of a digit: the dotted-line trace traced first.
struct FreeHand : Screen {
  explicit FreeHand(int level) {
    EXPECT_TRUE(open("123_trace_game", level));
    traceCurrent();
    EXPECT_EQ(subId(), "numberRough");
    h.advance(RoughTrace::kTouchesAfterMs + 50);
    EXPECT_TRUE(rough() && rough()->touchesCount());
  }
  RoughTrace& r() { return *rough(); }
  size_t pieces(int stroke) { return r().strokes()[static_cast<size_t>(stroke - 1)].pieces.size(); }
  int samples(int stroke) {
    return static_cast<int>(r().strokes()[static_cast<size_t>(stroke - 1)].samples.size());
  }
  // A touch from sample 1 through sample `to` of a stroke, one event a sample, not lifted.
  void drawTo(int stroke, int to) {
    touch(TouchEvent::Began, sample(r(), stroke, 1));
    for (int n = 2; n <= to; ++n) {
      touch(TouchEvent::Moved, sample(r(), stroke, n));
      if (n % 5 == 0 && n < to) frame();
    }
  }
};

}  // namespace

TEST(RoughTrace, StrayingMoreThan120UnitsErasesTheStroke) {
  FreeHand t(2);  // the digit 1: one stroke of 50 samples
  t.drawTo(1, 20);
  EXPECT_EQ(t.pieces(1), 20u);
  EXPECT_EQ(t.r().nextSample(), 21);
  engine::Point at = Screen::sample(t.r(), 1, 20);
  t.touch(TouchEvent::Moved, {at.x + 100, at.y});  // within 120 of sample 21: still drawing
  EXPECT_FALSE(t.r().erasing());
  t.touch(TouchEvent::Moved, {at.x + 130, at.y - 5});
  EXPECT_TRUE(t.r().erasing());
  t.h.advance(400);
  EXPECT_FALSE(t.r().erasing());
  EXPECT_EQ(t.pieces(1), 0u);
  EXPECT_EQ(t.r().nextSample(), 1);
  t.touch(TouchEvent::Ended, {at.x + 130, at.y});
  // Going straight to the end without passing the samples draws nothing that counts.
  t.touch(TouchEvent::Began, Screen::sample(t.r(), 1, 50));
  t.touch(TouchEvent::Moved, Screen::sample(t.r(), 1, 49));
  EXPECT_EQ(t.pieces(1), 0u);
  t.touch(TouchEvent::Ended, Screen::sample(t.r(), 1, 49));
}

TEST(RoughTrace, LiftingInTheSecondStrokeErasesOnlyIt) {
  FreeHand t(5);  // the digit 4: three strokes
  t.drawTo(1, t.samples(1));
  EXPECT_EQ(t.r().currentStroke(), 2);  // the same touch has moved on
  t.touch(TouchEvent::Ended, Screen::sample(t.r(), 1, t.samples(1)));
  EXPECT_FALSE(t.r().erasing());  // lifting right after a stroke erases nothing
  EXPECT_EQ(t.pieces(1), static_cast<size_t>(t.samples(1)));
  t.frame();
  t.drawTo(2, 10);
  EXPECT_EQ(t.pieces(2), 10u);
  t.touch(TouchEvent::Ended, Screen::sample(t.r(), 2, 10));
  t.h.advance(400);
  EXPECT_EQ(t.pieces(2), 0u);
  EXPECT_EQ(t.pieces(1), static_cast<size_t>(t.samples(1)));
  EXPECT_EQ(t.r().currentStroke(), 2);
}

TEST(RoughTrace, TheEraseCollapsesThenRemovesOneAndEightEvery30MsRefusingTouches) {
  FreeHand t(1);  // the digit 0: 100 samples
  ASSERT_EQ(t.samples(1), 100);
  t.drawTo(1, 41);
  ASSERT_EQ(t.pieces(1), 41u);
  t.touch(TouchEvent::Ended, Screen::sample(t.r(), 1, 41));
  EXPECT_TRUE(t.r().erasing());
  // During the erase a new touch is not taken.
  t.touch(TouchEvent::Began, Screen::sample(t.r(), 1, 1));
  t.touch(TouchEvent::Moved, Screen::sample(t.r(), 1, 2));
  t.touch(TouchEvent::Ended, Screen::sample(t.r(), 1, 2));
  std::vector<size_t> counts;  // after each change
  for (int ms = 0; ms < 400 && t.r().erasing(); ++ms) {
    size_t before = t.pieces(1);
    t.h.engine->runtime().advance(1);
    if (t.pieces(1) != before) counts.push_back(t.pieces(1));
  }
  EXPECT_FALSE(t.r().erasing());
  EXPECT_EQ(counts, (std::vector<size_t>{39, 31, 23, 15, 7, 0}));  // the collapse and one at once, then 8s
  EXPECT_EQ(t.r().nextSample(), 1);
  // Afterwards the stroke's first six markers pulse again.
  t.frame();
  EXPECT_EQ(t.r().shownMarkers(), (std::vector<int>{1, 8, 16, 24, 32, 40}));
}

TEST(RoughTrace, FingersThatJumpStillPassTheSamplesAndTheLastStrokeMayEndInAFastMove) {
  for (int jump : {12, 20}) {
    SCOPED_TRACE(jump);
    FreeHand t(2);  // the digit 1: a straight stroke, samples 5.52 apart
    engine::Point from = Screen::sample(t.r(), 1, 1), to = Screen::sample(t.r(), 1, 50);
    t.touch(TouchEvent::Began, from);
    for (float y = from.y; y < to.y; y += static_cast<float>(jump)) {
      t.touch(TouchEvent::Moved, {from.x, y});
      t.frame();
    }
    // The last move jumps onto the end: the quarter points complete the last stroke.
    t.touch(TouchEvent::Moved, {to.x, to.y + 4});
    EXPECT_TRUE(t.r().finished());
    EXPECT_EQ(t.pieces(1), 50u);
    t.touch(TouchEvent::Ended, {to.x, to.y});
  }
}

TEST(RoughTrace, TheFinishSnapsTheLinePlaysTheWordAt200MsAndEndsAt1000Ms) {
  FreeHand t(5);
  t.h.audio().clear();
  for (int k = 1; k <= 3; ++k) {
    t.drawTo(k, t.samples(k));
    t.touch(TouchEvent::Ended, Screen::sample(t.r(), k, t.samples(k)));
    if (k < 3) t.frame();
  }
  ASSERT_TRUE(t.r().finished());  // at the last sample's move
  EXPECT_TRUE(t.r().shownMarkers().empty());
  t.h.audio().clear();
  t.h.advance(180);
  EXPECT_TRUE(t.h.audio().plays().empty());
  t.h.advance(40);
  ASSERT_EQ(t.h.audio().plays().size(), 1u);
  EXPECT_NE(t.h.audio().plays()[0].name.find("number_4"), std::string::npos);
  t.h.advance(500);
  // Every piece stands on the sample it stands for.
  const auto& s = t.r().strokes()[0];
  for (size_t i = 0; i < s.pieces.size(); ++i) {
    EXPECT_NEAR(s.pieces[i]->group->x, s.samples[i].x, 0.01);
    EXPECT_NEAR(s.pieces[i]->group->y, s.samples[i].y, 0.01);
  }
  // onTraceEnd at 1000 ms: the level's end is announced after the 1000 ms gap that follows it,
  // and the celebration 1500 ms after that.
  t.h.advance(1000 - 220 - 500 + 1000 + 1500 - 100);
  EXPECT_EQ(t.h.find("celebration"), nullptr);
  t.h.advance(200);
  EXPECT_NE(t.h.find("celebration"), nullptr);
}
