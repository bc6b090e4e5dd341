// The toys playroom.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Fun/ToysPlayRoomActivity.hpp"

namespace app {

// The one record names no map scene: the mapScene and makeMapScene fields left out here keep
// ActivityRecord's defaults.
std::vector<ActivityRecord> toysRoomRecords() {
  return {{.id = "toys_playroom_game",
           .scene = "scene.Fun.ToysPlayRoomActivity",
           .thumbnail = "assets/main_menu_ui/toys_playroom.png",
           .makeScene = makeScene<ToysPlayRoomActivity>}};
}

}  // namespace app
