// The toys playroom.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> toysRoomRecords() {
  return {{.id = "toys_playroom_game",
           .scene = "scene.Fun.ToysPlayRoomActivity",
           .thumbnail = "assets/main_menu_ui/toys_playroom.png"}};
}

}  // namespace app
