// The fish adventure: fish sorted by colour into baskets.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Colors/FishAdventureActivity.hpp"

namespace app {

std::vector<ActivityRecord> fishAdventureRecords() {
  return {{.id = "colour_fish_matching_game",
           .scene = "scene.Colors.FishAdventureActivity",
           .thumbnail = "assets/main_menu_ui/color_fish.png",
           .makeScene = makeScene<FishAdventureActivity>}};
}

}  // namespace app
