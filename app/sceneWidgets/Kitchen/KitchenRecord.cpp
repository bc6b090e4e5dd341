// The kitchen.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Fun/KitchenScene.hpp"

namespace app {

// Returns the activity list's single kitchen entry, pairing its id and thumbnail with a factory
// that builds the scene.
std::vector<ActivityRecord> kitchenRecords() {
  return {{.id = "kitchen_game",
           .scene = "scene.Fun.KitchenScene",
           .thumbnail = "assets/main_menu_ui/kitchen_game_thumb.png",
           .makeScene = makeScene<KitchenScene>}};
}

}  // namespace app
