/*
 * Feeds touch travel straight into PressTracker and checks when a press becomes a drag. A press
 * starts with begin(), move() or moveBy() reports how far it has gone, and end() closes it. Probe
 * supplies a target for each axis and logs the calls, so a test can tell a continuing press from
 * one that was handed over or declined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/PressTracker.hpp"

using namespace engine;

namespace {
// A tracker whose targets log the axis they were handed; `declines` names the axes whose targets
// say no.
struct Probe {
  std::vector<std::string> handed;
  PressTracker tracker;
  Probe(PressAxisOrder order, float slop = 10, const char* declines = "") {
    PressTrackerDef d;
    d.slop = slop;
    d.order = order;
    // The targets capture `this`, so a Probe must stay where it was built: a copy's tracker would
    // still write to the first one's log.
    d.horizontal = [this, declines](const TouchEvent&) {
      handed.push_back("h");
      // A target accepts unless its letter is named: with "v" the vertical one returns false and
      // the horizontal one true.
      return std::string(declines).find('h') == std::string::npos;
    };
    d.vertical = [this, declines](const TouchEvent&) {
      handed.push_back("v");
      return std::string(declines).find('v') == std::string::npos;
    };
    tracker = PressTracker(std::move(d));
  }
  bool moveTo(float x, float y) {
    TouchEvent e;
    e.phase = TouchEvent::Moved;
    e.x = x;
    e.y = y;
    return tracker.move(e);
  }
};
}  // namespace

TEST(PressTracker, HandsOverPastTheSlopInTheAxisOrder) {
  struct Case {
    const char* what;
    PressAxisOrder order;
    float dx, dy;
    const char* declines;
    std::string handed;  // the targets called, in order
    bool pressing;       // after the move
  } cases[] = {
      {"the slop itself is a press", PressAxisOrder::HorizontalFirst, 10, -10, "", "", true},
      {"past it sideways", PressAxisOrder::HorizontalFirst, -11, 0, "", "h", false},
      {"past it up", PressAxisOrder::HorizontalFirst, 0, -11, "", "v", false},
      {"both: sideways first", PressAxisOrder::HorizontalFirst, 11, 30, "", "h", false},
      {"both: vertical first", PressAxisOrder::VerticalFirst, 30, 11, "", "v", false},
      {"a declining target passes to the other axis", PressAxisOrder::VerticalFirst, 30, 11, "v", "vh",
       false},
      {"both declining keeps the press", PressAxisOrder::VerticalFirst, 11, 11, "hv", "vh", true},
      {"longer: the farther axis alone", PressAxisOrder::Longer, 11, 12, "", "v", false},
      {"longer: a tie hands nothing over", PressAxisOrder::Longer, 20, -20, "", "", true},
      {"longer: a declining target is not followed by the other", PressAxisOrder::Longer, 11, 30, "v", "v",
       true},
      {"longer: the shorter axis alone past the slop", PressAxisOrder::Longer, 11, 5, "", "h", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Probe p(c.order, 10, c.declines);
    p.tracker.begin(100, 200);
    // Starting at (100, 200) shows that travel counts from the start of the press: 10 and -10 give
    // (110, 190), far past a slop of 10 if read as travel.
    bool handed = p.moveTo(100 + c.dx, 200 + c.dy);
    std::string got;
    for (auto& a : p.handed) got += a;
    EXPECT_EQ(got, c.handed);
    EXPECT_EQ(p.tracker.pressing(), c.pressing);
    EXPECT_EQ(handed, !c.pressing);
  }
}

TEST(PressTracker, HandsOverOncePerPressAndNotAfterItEnds) {
  Probe p(PressAxisOrder::HorizontalFirst, 8);
  p.tracker.begin(0, 0);
  EXPECT_TRUE(p.moveTo(9, 0));
  // Both axes are past the slop of 8 here, yet no target is asked again.
  EXPECT_FALSE(p.moveTo(50, 50));  // already handed over
  EXPECT_FALSE(p.tracker.end());   // no press left to end
  EXPECT_EQ(p.handed.size(), 1u);

  p.tracker.begin(0, 0);
  // Exactly 8 either way is still a press, as the comparison is strict and ignores the sign.
  EXPECT_FALSE(p.moveTo(8, -8));
  EXPECT_TRUE(p.tracker.end());  // lifted while still a press
  EXPECT_FALSE(p.moveTo(50, 0));
  EXPECT_EQ(p.handed.size(), 1u);

  // Travel measured by the owner (a scaled view's own units).
  p.tracker.begin(0, 0);
  TouchEvent e;
  EXPECT_FALSE(p.tracker.moveBy(e, 0, 8));
  EXPECT_FALSE(p.tracker.beyondSlop(PressAxis::Vertical));
  EXPECT_TRUE(p.tracker.moveBy(e, 0, 8.5f));
  // The travel of the last move can still be asked for after the handover.
  EXPECT_TRUE(p.tracker.beyondSlop(PressAxis::Vertical));
  EXPECT_EQ(p.handed.back(), "v");
}

TEST(PressTracker, AnAxisWithoutATargetNeverHandsOver) {
  PressTrackerDef d;
  int handed = 0;
  d.vertical = [&](const TouchEvent&) { return ++handed > 0; };
  PressTracker t(std::move(d));
  t.begin(0, 0);
  TouchEvent e;
  // With no horizontal target, 200 units sideways leave the press alive, so the vertical axis can
  // still take it.
  EXPECT_FALSE(t.moveBy(e, 200, 0));
  EXPECT_TRUE(t.pressing());
  EXPECT_TRUE(t.moveBy(e, 200, 11));
  EXPECT_EQ(handed, 1);
}
