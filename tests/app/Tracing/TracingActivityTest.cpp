// The tracing screen in the real app: the sub-activities of a level in their order with the
// board's size and bars, the celebration and the next character built in place, every level of
// both activities traced to the map, and home at any moment leaving nothing behind.

#include "TracingSupport.hpp"
#include "app/game/GameController.hpp"

using tracingtest::RoughTrace;
using tracingtest::Screen;

TEST(TracingActivity, ALetterLevelRunsItsFourTracesThenCelebratesAndBuildsTheNextLetter) {
  Screen t;
  ASSERT_TRUE(t.open("abc_trace_game", 1));
  auto* screen = t.screen();
  ASSERT_NE(screen, nullptr);
  struct Step {
    const char* id;
    float width, height;
    bool bars;
  };
  const Step steps[] = {{"capitalLetterThorough", 300, 360, true},
                        {"capitalLetterRough", 500, 420, false},
                        {"smallLetterThorough", 300, 360, true},
                        {"smallLetterRough", 500, 420, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.id);
    ASSERT_EQ(t.subId(), s.id);
    EXPECT_EQ(screen->container()->width(), s.width);
    EXPECT_EQ(screen->container()->height(), s.height);
    EXPECT_EQ(t.h.find("top_white_bar") != nullptr, s.bars);
    EXPECT_EQ(t.h.find("bottom_white_bar") != nullptr, s.bars);
    t.traceCurrent();
  }
  // The last board stays in view behind the celebration, which starts 1500 ms after the end.
  EXPECT_EQ(t.subId(), "smallLetterRough");
  EXPECT_EQ(t.h.find("celebration"), nullptr);
  t.h.advance(1500 - 50);
  EXPECT_NE(t.h.find("celebration"), nullptr);
  EXPECT_EQ(t.subId(), "smallLetterRough");
  t.h.advance(tracingtest::kCelebrationMs);
  EXPECT_EQ(t.h.scene(), app::TracingActivity::kName);
  EXPECT_EQ(t.screen()->roundsBuilt(), 2);
  EXPECT_EQ(t.subId(), "capitalLetterThorough");
  EXPECT_EQ(t.level("abc_trace_game"), 2);
  EXPECT_EQ(t.savedLevel("abc_trace_game"), 2);
}

// Every level of both activities, traced stroke by stroke along the tool's paths, ends on the map.
TEST(TracingActivity, EveryLevelOfBothActivitiesCanBeTracedToTheMap) {
  for (auto [activity, levels, perLevel] :
       {std::tuple{"123_trace_game", 10, 2}, std::tuple{"abc_trace_game", 26, 4}}) {
    SCOPED_TRACE(activity);
    Screen t;
    ASSERT_TRUE(t.open(activity, 1));
    for (int level = 1; level <= levels; ++level) {
      SCOPED_TRACE("level_" + std::to_string(level));
      ASSERT_EQ(t.level(activity), level);
      for (int k = 0; k < perLevel; ++k) t.traceCurrent();
      t.h.advance(1500 + tracingtest::kCelebrationMs);
      if (::testing::Test::HasFailure()) return;
    }
    t.h.advance(600);
    EXPECT_EQ(t.h.scene(), "scene.PlayingLevelSelection");
    EXPECT_EQ(t.screen(), nullptr);
  }
}

TEST(TracingActivity, LeavingAtAnyMomentReturnsToTheMapWithTheLevelUnchangedAndNothingRunning) {
  enum Moment { DuringInstruction, DuringTrace, DuringGap, DuringWait, DuringCelebration };
  for (Moment m : {DuringInstruction, DuringTrace, DuringGap, DuringWait, DuringCelebration}) {
    SCOPED_TRACE(m);
    Screen t;
    t.h.toMenu();
    ASSERT_TRUE(t.h.tapAndSettle("123_trace_game"));
    engine::Runtime& rt = t.h.engine->runtime();
    t.h.advance(2000);
    const size_t timers = rt.liveTimerCount(), transitions = rt.liveTransitionCount(),
                 listeners = rt.frameListenerCount();
    ASSERT_TRUE(t.h.tapAndSettle("level_1"));
    ASSERT_EQ(t.h.scene(), app::TracingActivity::kName);
    if (m == DuringInstruction) {
      t.h.advance(100);  // before the instruction starts
    } else if (m == DuringTrace) {
      t.traceCurrent();
      ASSERT_EQ(t.subId(), "numberRough");
      t.h.advance(2000);
    } else {
      t.traceCurrent();
      if (m == DuringGap) {
        t.h.advance(RoughTrace::kTouchesAfterMs + 100);
        t.traceRough();
        t.h.advance(1000 + 500);  // the word, then half the gap
      } else {
        t.traceCurrent();
        t.h.advance(m == DuringWait ? 700 : 1500 + 1000);
      }
      ASSERT_EQ(t.h.find("celebration") != nullptr, m == DuringCelebration);
    }
    t.h.audio().clear();
    if (m == DuringCelebration)
      t.h.s().GameController->gotoGameplayBackScene();  // the overlay covers home; hidden all the same
    else
      ASSERT_TRUE(t.h.tap("home"));
    t.h.advance(600);
    EXPECT_EQ(t.h.scene(), "scene.PlayingLevelSelection");
    EXPECT_EQ(t.screen(), nullptr);
    t.h.advance(12000);
    EXPECT_EQ(t.h.scene(), "scene.PlayingLevelSelection");
    EXPECT_EQ(t.level("123_trace_game"), 1);
    EXPECT_NE(t.savedLevel("123_trace_game"), 2);
    for (const auto& p : t.h.audio().plays())
      EXPECT_TRUE(p.name.find("instructions") == std::string::npos &&
                  p.name.find("numbers") == std::string::npos)
          << p.name << " played after the screen was left";
    EXPECT_EQ(rt.liveTimerCount(), timers);
    EXPECT_EQ(rt.liveTransitionCount(), transitions);
    EXPECT_EQ(rt.frameListenerCount(), listeners);
  }
}

// A level that neither the content table nor the stroke tables hold (a catalogue with more levels
// than the tables) offers nothing to trace: each sub-activity ends by itself and the level ends
// as usual rather than locking.
TEST(TracingActivity, ALevelWithoutStrokesOrContentEndsRatherThanLocking) {
  apptest::HarnessOptions o;
  o.catalogue = apptest::catalogue({{"123_game", {"123_trace_game"}}}, 12);
  Screen t(o);
  ASSERT_TRUE(t.open("123_trace_game", 11));
  EXPECT_EQ(t.subId(), "numberThorough");
  EXPECT_EQ(t.h.find("tracing_picture"), nullptr);
  t.h.advance(300 + 1000);
  EXPECT_EQ(t.subId(), "numberRough");
  t.h.advance(1000 + 1000 + 1500 + tracingtest::kCelebrationMs);
  EXPECT_EQ(t.level("123_trace_game"), 12);
  EXPECT_EQ(t.h.scene(), app::TracingActivity::kName);
}
