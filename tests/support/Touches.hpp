#pragma once
// Finding shown objects and touching them the way a finger does, for the engine's and the app's
// tests alike: by id and content bounds, on the virtual clock, never by hard-coded coordinates.

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/headless/Driver.hpp"

namespace testsupport {

// The topmost shown object with this id, or null.
inline engine::DisplayObject* findShown(engine::Engine& e, const std::string& id) {
  return engine::findShownById(e.stage(), id);
}

// The centre of an object's content bounds.
inline engine::Point centre(const engine::DisplayObject& o) {
  engine::Bounds b = o.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The centre of the shown object with this id; far off the screen when there is none, so that a
// touch there reaches nothing.
inline engine::Point centreOf(engine::Engine& e, const std::string& id) {
  engine::DisplayObject* o = findShown(e, id);
  return o ? centre(*o) : engine::Point{-1000, -1000};
}

// A press at `from`, moved through each offset from it in turn, held still a moment (so a
// scroll does not glide on) and lifted at the last one; a frame runs after every step.
inline void press(engine::Engine& e, engine::Point from, const std::vector<engine::Point>& offsets = {}) {
  engine::TouchInput& touch = e.touch();
  engine::Runtime& rt = e.runtime();
  touch.inject(engine::TouchEvent::Began, from.x, from.y);
  rt.advance(34);
  engine::Point at = from;
  for (engine::Point d : offsets) {
    at = {from.x + d.x, from.y + d.y};
    touch.inject(engine::TouchEvent::Moved, at.x, at.y);
    rt.advance(34);
  }
  if (!offsets.empty()) rt.advance(150);
  touch.inject(engine::TouchEvent::Ended, at.x, at.y);
  rt.advance(34);
}

}  // namespace testsupport
