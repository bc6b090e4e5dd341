/*
 * Decides whether a moving finger is still pressing or has started a drag that another target
 * follows. Each move stores the size of the travel along both axes, then offers the touch to the
 * targets in the configured order until one accepts.
 */
#include "engine/input/PressTracker.hpp"

#include <cmath>

namespace engine {

void PressTracker::begin(float x, float y) {
  pressing_ = true;
  x0_ = x;
  y0_ = y;
  ax_ = ay_ = 0;
}

bool PressTracker::end() {
  bool was = pressing_;
  pressing_ = false;
  return was;
}

bool PressTracker::beyondSlop(PressAxis axis) const {
  return (axis == PressAxis::Horizontal ? ax_ : ay_) > def_.slop;
}

bool PressTracker::tryAxis(PressAxis axis, const TouchEvent& e) {
  if (!beyondSlop(axis)) return false;
  // A copy, and over before the target runs: the target may restart the press or drop the
  // object that holds this tracker.
  PressHandOver target = axis == PressAxis::Horizontal ? def_.horizontal : def_.vertical;
  if (!target) return false;
  // Cleared before the call, so the target already finds the press over. A target that declines
  // must leave this tracker alive, because the flag is set again afterwards.
  pressing_ = false;
  if (target(e)) return true;
  pressing_ = true;
  return false;
}

bool PressTracker::moveBy(const TouchEvent& e, float dx, float dy) {
  if (!pressing_) return false;
  ax_ = std::fabs(dx);
  ay_ = std::fabs(dy);
  switch (def_.order) {
    case PressAxisOrder::HorizontalFirst:
      return tryAxis(PressAxis::Horizontal, e) || tryAxis(PressAxis::Vertical, e);
    case PressAxisOrder::VerticalFirst:
      return tryAxis(PressAxis::Vertical, e) || tryAxis(PressAxis::Horizontal, e);
    case PressAxisOrder::Longer:
      if (ax_ > ay_) return tryAxis(PressAxis::Horizontal, e);
      if (ay_ > ax_) return tryAxis(PressAxis::Vertical, e);
      return false;
  }
  return false;
}

}  // namespace engine
