#pragma once
// The press-versus-drag rule, written once: a press stays a press while the finger travels no
// more than the slop along either axis; past it, along an axis whose hand-over target takes the
// touch, the press ends there and that target follows the touch from then on (a scroll view,
// usually through ScrollView::takeFocus). The axis order says which axis is tested first, or that
// only the axis along which the finger travelled farther counts. A target that declines (no view
// to take the touch) leaves the press going.
//
// The tracker only decides; focus, the pressed look and the selection stay with its owner, which
// calls begin on "began", move on "moved" and end on "ended" or "cancelled".

#include <functional>

#include "engine/display/DisplayObject.hpp"

namespace engine {

enum class PressAxis { Horizontal, Vertical };

enum class PressAxisOrder {
  HorizontalFirst,  // sideways travel is tested before up-and-down travel
  VerticalFirst,    // up-and-down travel first
  Longer,           // only the axis with the strictly longer travel (a tie hands over nothing)
};

// Takes the touch of a press that became a drag; returns whether it took it.
using PressHandOver = std::function<bool(const TouchEvent&)>;

struct PressTrackerDef {
  float slop = 10;  // units of travel along one axis that are still a press; more hands over
  PressAxisOrder order = PressAxisOrder::HorizontalFirst;
  PressHandOver horizontal;  // empty: sideways travel never hands over
  PressHandOver vertical;    // empty: up-and-down travel never hands over
};

class PressTracker {
 public:
  PressTracker() = default;
  explicit PressTracker(PressTrackerDef def) : def_(std::move(def)) {}

  PressTrackerDef& def() { return def_; }
  const PressTrackerDef& def() const { return def_; }

  // A press begins at (x, y).
  void begin(float x, float y);
  // The finger is at (x, y), in begin's units. True when this move handed the press over; the
  // target has then been called with e and the tracker no longer presses.
  bool move(const TouchEvent& e, float x, float y) { return moveBy(e, x - x0_, y - y0_); }
  bool move(const TouchEvent& e) { return move(e, e.x, e.y); }
  // The same with the travel since the press began measured by the caller (in its own units).
  bool moveBy(const TouchEvent& e, float dx, float dy);
  // The press ends without a hand-over (lifted, cancelled, or the owner's own drag). Returns
  // whether it was still a press.
  bool end();

  bool pressing() const { return pressing_; }
  // Whether the last travel along this axis was past the slop.
  bool beyondSlop(PressAxis axis) const;

 private:
  bool tryAxis(PressAxis axis, const TouchEvent& e);

  PressTrackerDef def_;
  bool pressing_ = false;
  float x0_ = 0, y0_ = 0;
  float ax_ = 0, ay_ = 0;  // the last travel's size along each axis
};

}  // namespace engine
