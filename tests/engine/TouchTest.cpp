/*
 * Checks how touches injected at stage coordinates reach listeners: which object is asked first,
 * where an unconsumed event goes next, and how focus, finger ids, taps and blocking change that.
 * Every test builds a Fixture, whose boxes write "name:phase" into one shared log, drives its
 * TouchInput by hand and then reads the log, the tap counts or the stage. A box added later lies
 * above the earlier ones, so the order of the box calls is part of the setup.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display/Shapes.hpp"
#include "engine/input/Touch.hpp"

using namespace engine;

namespace {
// TouchInput is built from rt and stage, so both must stay declared above it. The box listeners
// hold a pointer to the Fixture, which therefore must not be copied or moved once boxes exist.
struct Fixture {
  Runtime rt;
  Group stage;
  TouchInput touch{rt, stage};
  std::vector<std::string> log;

  // The value of consume is what the box's listener returns: false lets the event travel on to
  // what lies beneath. Without a parent the box goes straight onto the stage.
  std::shared_ptr<Rect> box(const std::string& name, float x, float y, float w, float h, bool consume = true,
                            Group* parent = nullptr) {
    auto r = make<Rect>(parent ? parent : &stage, w, h);
    r->id = name;
    // With the anchor at 0, 0 the position is the top left corner: x 100 and width 50 span 100 to
    // 150.
    r->setAnchor(0, 0);
    r->setPosition(x, y);
    r->addTouchListener([this, name, consume](const TouchEvent& e) {
      log.push_back(name + ":" + e.phaseName());
      return consume;
    });
    return r;
  }
};
}  // namespace

TEST(Touch, TheTopmostObjectUnderTheTouchGetsItFirst) {
  Fixture f;
  f.box("bottom", 0, 0, 100, 100);
  f.box("top", 50, 50, 100, 100);
  // 75, 75 lies in both boxes (0 to 100 and 50 to 150), and top consumes it, so bottom logs
  // nothing. 25, 25 lies in bottom alone.
  f.touch.tap(75, 75);
  EXPECT_EQ(f.log, (std::vector<std::string>{"top:began", "top:ended"}));
  f.log.clear();
  f.touch.tap(25, 25);
  EXPECT_EQ(f.log, (std::vector<std::string>{"bottom:began", "bottom:ended"}));
}

TEST(Touch, AnUnconsumedTouchGoesOnDownThenToTheRuntimeListener) {
  Fixture f;
  f.box("bottom", 0, 0, 100, 100, false);
  auto g = make<Group>(&f.stage);
  // This box sits inside g, so g's listener is asked once the box has declined, and before the
  // sibling below g.
  f.box("top", 0, 0, 100, 100, false, g.get());
  g->addTouchListener([&](const TouchEvent&) {
    f.log.push_back("group");
    return false;
  });
  engine::Subscription runtime = f.touch.addRuntimeListener([&](const TouchEvent&) {
    f.log.push_back("runtime");
    return true;
  });
  f.touch.inject(TouchEvent::Began, 10, 10);
  EXPECT_EQ(f.log, (std::vector<std::string>{"top:began", "group", "bottom:began", "runtime"}));
  // Dropped, the listener hears nothing more (a screen that listened app-wide has gone).
  runtime.reset();
  EXPECT_EQ(f.touch.runtimeListenerCount(), 0u);
  f.log.clear();
  f.touch.inject(TouchEvent::Ended, 10, 10);
  // Only the "runtime" entries are counted, because the boxes and the group still log the ended
  // phase.
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "runtime"), 0);
}

TEST(Touch, HiddenAndTransparentObjectsTakeNoTouchUnlessHitTestable) {
  Fixture f;
  f.box("under", 0, 0, 100, 100);
  auto hidden = f.box("hidden", 0, 0, 100, 100);
  hidden->isVisible = false;
  auto clear = f.box("clear", 0, 0, 100, 100);
  clear->alpha = 0;
  f.touch.inject(TouchEvent::Began, 10, 10);
  f.touch.inject(TouchEvent::Ended, 10, 10);
  // The two boxes above must be passed over, so the first entry comes from the lowest one.
  EXPECT_EQ(f.log.front(), "under:began");
  f.log.clear();
  clear->isHitTestable = true;
  f.touch.inject(TouchEvent::Began, 10, 10);
  EXPECT_EQ(f.log.front(), "clear:began");
  // The touch is ended before the next one starts: a second began with the same id would first log
  // a cancel, and front() would read that.
  f.touch.inject(TouchEvent::Ended, 10, 10);
  f.log.clear();
  hidden->isHitTestable = true;
  // Clear is still hit-testable and would take the touch first, so hidden has to be moved above
  // it.
  hidden->toFront();
  f.touch.inject(TouchEvent::Began, 10, 10);
  EXPECT_EQ(f.log.front(), "hidden:began");
}

TEST(Touch, FocusSendsTheRestOfATouchToOneObject) {
  Fixture f;
  // The logging listener returns false so that the second listener on the same object, which takes
  // the focus, runs as well.
  auto a = f.box("a", 0, 0, 50, 50, false);
  f.box("b", 100, 0, 50, 50);
  a->addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchEvent::Began) f.touch.setFocus(a->weak_from_this().lock(), e.id);
    return true;
  });
  f.touch.inject(TouchEvent::Began, 10, 10);
  f.touch.inject(TouchEvent::Moved, 120, 10);  // over b, still a's
  f.touch.inject(TouchEvent::Ended, 120, 10);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));
  f.log.clear();
  // Focus ends with the touch.
  f.touch.inject(TouchEvent::Began, 120, 10);
  EXPECT_EQ(f.log, (std::vector<std::string>{"b:began"}));
}

TEST(Touch, WithoutFocusEachPhaseIsHitTestedAnew) {
  Fixture f;
  f.box("a", 0, 0, 50, 50);
  f.box("b", 100, 0, 50, 50);
  f.touch.inject(TouchEvent::Began, 10, 10);
  // x 120 is outside a (0 to 50) and inside b (100 to 150), so b hears moved and ended without a
  // began.
  f.touch.inject(TouchEvent::Moved, 120, 10);
  f.touch.inject(TouchEvent::Ended, 120, 10);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:began", "b:moved", "b:ended"}));
}

TEST(Touch, ASecondFingerIsIgnoredUnlessMultitouchIsOn) {
  Fixture f;
  f.box("a", 0, 0, 50, 50);
  f.box("b", 100, 0, 50, 50);
  // Finger 1 is still down when finger 2 comes and goes, so both events of finger 2 are dropped.
  f.touch.inject(TouchEvent::Began, 10, 10, 1);
  f.touch.inject(TouchEvent::Began, 110, 10, 2);
  f.touch.inject(TouchEvent::Ended, 110, 10, 2);
  f.touch.inject(TouchEvent::Ended, 10, 10, 1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:began", "a:ended"}));
  f.log.clear();
  f.touch.setMultitouch(true);
  f.touch.inject(TouchEvent::Began, 10, 10, 1);
  f.touch.inject(TouchEvent::Began, 110, 10, 2);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:began", "b:began"}));
}

TEST(Touch, TapsCountQuickRepeatsAndNotDrags) {
  Fixture f;
  auto r = f.box("r", 0, 0, 100, 100, false);
  std::vector<int> taps;
  r->addTapListener([&](const TapEvent& e) {
    taps.push_back(e.numTaps);
    return true;
  });
  // The first tap counts 1, the next one 100 later and 2 units away counts 2, and after a pause of
  // 1000 the count starts again at 1.
  f.touch.tap(50, 50);
  f.rt.advance(100);
  f.touch.tap(52, 50);
  f.rt.advance(1000);
  f.touch.tap(50, 50);
  // The drag follows the last tap with no clock advance and stays inside the box, so only its 50
  // units of travel keep it from counting.
  f.touch.inject(TouchEvent::Began, 10, 10);
  f.touch.inject(TouchEvent::Moved, 60, 10);
  f.touch.inject(TouchEvent::Ended, 60, 10);  // a drag is no tap
  EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST(Touch, BlockedInputSwallowsTheWholeTouch) {
  Fixture f;
  f.box("a", 0, 0, 50, 50);
  f.touch.block();
  f.touch.inject(TouchEvent::Began, 10, 10);
  f.touch.unblock();  // the change ends mid-touch: the rest of that touch is still swallowed
  f.touch.inject(TouchEvent::Ended, 10, 10);
  EXPECT_TRUE(f.log.empty());
  f.touch.tap(10, 10);
  EXPECT_EQ(f.log.size(), 2u);
}

TEST(Touch, AListenerMayRemoveItsObject) {
  Fixture f;
  auto a = f.box("a", 0, 0, 50, 50, false);
  // The object leaves the stage and the test drops its own handle while the event is being
  // delivered. Returning false makes the delivery carry on past the removed object.
  a->addTouchListener([&](const TouchEvent&) {
    a->removeSelf();
    a.reset();
    return false;
  });
  // New boxes land on top, so without toBack this one would take the touch before a.
  f.box("under", 0, 0, 50, 50).get()->toBack();
  f.touch.inject(TouchEvent::Began, 10, 10);
  EXPECT_EQ(f.stage.numChildren(), 1u);
}

TEST(Touch, ATouchWhoseEndIsSwallowedLeavesNoFocusBehind) {
  Fixture f;
  auto a = f.box("a", 0, 0, 50, 50);
  f.box("b", 100, 0, 50, 50);
  f.touch.inject(TouchEvent::Began, 10, 10);
  // The focus is tied to id 0. Were it still set after the swallowed end, the tap at 110 would
  // reach a instead of b.
  f.touch.setFocus(a, 0);
  f.touch.block();  // a scene change starts mid-touch and swallows its end
  f.touch.inject(TouchEvent::Ended, 10, 10);
  f.touch.unblock();
  f.log.clear();
  f.touch.tap(110, 10);  // the next touch with the same id goes where it lands
  EXPECT_EQ(f.log, (std::vector<std::string>{"b:began", "b:ended"}));
}

// A touch whose end never comes must not hold the input for ever: a new begin of its id, or a
// suspend or resume (cancelAll), cancels it, and later touches go through again.
TEST(Touch, ALostTouchIsReleasedByANewBeginOrCancelAll) {
  Fixture f;
  f.box("a", 0, 0, 50, 50);
  f.box("b", 100, 0, 50, 50);
  f.touch.inject(TouchEvent::Began, 10, 10, 7);  // its end is lost
  f.touch.inject(TouchEvent::Began, 110, 10, 0);
  f.touch.inject(TouchEvent::Ended, 110, 10, 0);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:began"}));  // held: the other finger is ignored
  // The new begin lies over b, yet the cancel goes to a, which had the lost touch, and comes
  // before b's began.
  f.touch.inject(TouchEvent::Began, 110, 10, 7);            // the same id begins again
  f.touch.inject(TouchEvent::Ended, 110, 10, 7);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:began", "a:cancelled", "b:began", "b:ended"}));

  f.log.clear();
  f.touch.inject(TouchEvent::Began, 10, 10, 3);
  // No further begin of id 3 follows, so cancelAll alone has to free the input for id 0.
  f.touch.cancelAll();
  f.touch.inject(TouchEvent::Began, 110, 10, 0);
  f.touch.inject(TouchEvent::Ended, 110, 10, 0);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:began", "a:cancelled", "b:began", "b:ended"}));
}
