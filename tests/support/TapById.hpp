#pragma once
// Finds a shown object by id in the display tree and taps its centre, so tests never depend on
// coordinates.

#include <string>

#include "engine/Engine.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace testsupport {

// Taps the centre of the topmost shown object with this id, scrolled into view, and lets two
// frames run; false when there is no such object.
inline bool tapById(engine::Engine& e, const std::string& id) {
  engine::DisplayObject* o = engine::findShownById(e.stage(), id);
  if (!o) return false;
  engine::scrollIntoView(*o);
  engine::Bounds b = o->contentBounds();
  if (b.empty()) return false;
  float cx = (b.xMin + b.xMax) * 0.5f, cy = (b.yMin + b.yMax) * 0.5f;
  e.runtime().drainQueue();
  e.touch().inject(engine::TouchEvent::Began, cx, cy, 0);
  e.runtime().advance(34);
  e.touch().inject(engine::TouchEvent::Ended, cx, cy, 0);
  e.runtime().advance(34);
  return true;
}

inline bool shownById(engine::Engine& e, const std::string& id) {
  return engine::findShownById(e.stage(), id) != nullptr;
}

}  // namespace testsupport
