// The aqua boat adventure.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Fun/AquaBoatAdventureActivity.hpp"

namespace app {

// Returns a list of one record; makeScene is stored as a function, so the scene is not built when
// the list is.
std::vector<ActivityRecord> aquaBoatAdventureRecords() {
  return {{.id = "aqua_boat_adventure_game",
           .scene = "scene.Fun.AquaBoatAdventureActivity",
           .thumbnail = "assets/main_menu_ui/aqua_boat_adventure.png",
           .makeScene = makeScene<AquaBoatAdventureActivity>}};
}

}  // namespace app
