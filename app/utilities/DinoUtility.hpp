#pragma once
// `utilities.DinoUtility`: turns a record's polygons into the elements of a physics body.

#include <optional>
#include <vector>

#include "engine/physics/Physics.hpp"

namespace app::DinoUtility {

struct CollisionFilter {
  uint16_t categoryBits = 0x0001;
  uint16_t maskBits = 0xFFFF;
};

// One element per polygon, in order, each of density 2, friction 1 and bounce 0 with the filter
// (the default one when none is given); no shapes give no elements, and the caller decides what
// the object's body is then.
std::vector<engine::physics::ElementDef> createPhysicsBodyPrms(
    const std::optional<std::vector<std::vector<engine::Point>>>& shapes,
    std::optional<CollisionFilter> filter = std::nullopt);

}  // namespace app::DinoUtility
