// The kitchen.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> kitchenRecords() {
  return {{.id = "kitchen_game",
           .scene = "scene.Fun.KitchenScene",
           .thumbnail = "assets/main_menu_ui/kitchen_game_thumb.png",
           .makeScene = standInActivityWithoutRounds}};
}

}  // namespace app
