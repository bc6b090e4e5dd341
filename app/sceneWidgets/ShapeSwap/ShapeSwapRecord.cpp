// Shape swap.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> shapeSwapRecords() {
  return {{.id = "shape_swap_game",
           .scene = "scene.Shapes.ShapeSwapActivity",
           .thumbnail = "assets/main_menu_ui/shape_swap.png"}};
}

}  // namespace app
