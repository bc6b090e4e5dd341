// The coloured train.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> trainAdventureRecords() {
  return {{.id = "colour_train_adventure",
           .scene = "scene.Colors.ColoredTrainActivity",
           .thumbnail = "assets/main_menu_ui/color_train.png"}};
}

}  // namespace app
