// Colouring pictures, chosen on its own level map.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> drawingGameRecords() {
  return {{.id = "colour_drawing_game",
           .scene = "scene.Colors.ColorDrawingActivity",
           .mapScene = "scene.Colors.ColorDrawingLevelSelection",
           .thumbnail = "assets/main_menu_ui/color_drawing.png",
           .makeScene = standInActivityWithoutRounds}};
}

}  // namespace app
