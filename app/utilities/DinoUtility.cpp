/*
 * Copies each polygon into a physics element with fixed material values and one shared collision
 * filter.
 */
#include "app/utilities/DinoUtility.hpp"

namespace app::DinoUtility {

std::vector<engine::physics::ElementDef> createPhysicsBodyPrms(
    const std::optional<std::vector<std::vector<engine::Point>>>& shapes,
    std::optional<CollisionFilter> filter) {
  std::vector<engine::physics::ElementDef> out;
  if (!shapes) return out;
  // Without a filter the defaults apply: category 0x0001 and mask 0xFFFF, which has all sixteen
  // bits set.
  CollisionFilter f = filter.value_or(CollisionFilter{});
  for (const auto& polygon : *shapes) {
    engine::physics::ElementDef e;
    e.polygon = polygon;
    e.density = 2;
    e.friction = 1;
    e.bounce = 0;
    e.category = f.categoryBits;
    e.mask = f.maskBits;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace app::DinoUtility
