// The fish adventure: fish sorted by colour.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> fishAdventureRecords() {
  return {{.id = "colour_fish_matching_game",
           .scene = "scene.Colors.FishAdventureActivity",
           .thumbnail = "assets/main_menu_ui/color_fish.png"}};
}

}  // namespace app
