// Colouring pictures, chosen on its own level map.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Colors/ColorDrawingActivity.hpp"
#include "app/scene/Colors/ColorDrawingLevelSelection.hpp"

namespace app {

// Returns a single record. The scene and mapScene strings name the same classes that the two
// factories build, so a change to one side needs the matching change on the other.
std::vector<ActivityRecord> drawingGameRecords() {
  return {{.id = "colour_drawing_game",
           .scene = "scene.Colors.ColorDrawingActivity",
           .mapScene = "scene.Colors.ColorDrawingLevelSelection",
           .thumbnail = "assets/main_menu_ui/color_drawing.png",
           .makeScene = makeScene<ColorDrawingActivity>,
           .makeMapScene = makeScene<ColorDrawingLevelSelection>}};
}

}  // namespace app
