// Shape swap: big shapes dragged into the bus windows of the same shape.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Shapes/ShapeSwapActivity.hpp"

namespace app {

std::vector<ActivityRecord> shapeSwapRecords() {
  return {{.id = "shape_swap_game",
           .scene = "scene.Shapes.ShapeSwapActivity",
           .thumbnail = "assets/main_menu_ui/shape_swap.png",
           .makeScene = makeScene<ShapeSwapActivity>}};
}

}  // namespace app
