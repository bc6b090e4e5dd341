// The coloured train: coloured objects carried in the coaches of their colours.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Colors/ColoredTrainActivity.hpp"

namespace app {

std::vector<ActivityRecord> trainAdventureRecords() {
  return {{.id = "colour_train_adventure",
           .scene = "scene.Colors.ColoredTrainActivity",
           .thumbnail = "assets/main_menu_ui/color_train.png",
           .makeScene = makeScene<ColoredTrainActivity>}};
}

}  // namespace app
