// Green guardians.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> greenGuardiansRecords() {
  return {{.id = "green_guardians_game",
           .scene = "scene.Fun.GreenGuardiansActivity",
           .thumbnail = "assets/main_menu_ui/green_guardians.png"}};
}

}  // namespace app
