#pragma once
// Finds a shown object by id in the display tree and taps its centre (engine::tapById, as the
// driver's tapid does), so tests never depend on coordinates.

#include <string>

#include "engine/Engine.hpp"
#include "engine/headless/Driver.hpp"

namespace testsupport {

// False when there is no such object.
inline bool tapById(engine::Engine& e, const std::string& id) {
  return engine::tapById(e, id);
}

inline bool shownById(engine::Engine& e, const std::string& id) {
  return engine::findShownById(e.stage(), id) != nullptr;
}

}  // namespace testsupport
