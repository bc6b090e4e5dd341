// Green guardians.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Fun/GreenGuardiansActivity.hpp"

namespace app {

// Supplies the game's single activity record, which ties its id and thumbnail to the scene's name
// and the scene's factory.
std::vector<ActivityRecord> greenGuardiansRecords() {
  return {{.id = "green_guardians_game",
           .scene = "scene.Fun.GreenGuardiansActivity",
           .thumbnail = "assets/main_menu_ui/green_guardians.png",
           .makeScene = makeScene<GreenGuardiansActivity>}};
}

}  // namespace app
