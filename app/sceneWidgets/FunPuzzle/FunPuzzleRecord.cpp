// The fun puzzle, on its own level map.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> funPuzzleRecords() {
  return {{.id = "fun_puzzle_game",
           .scene = "scene.Fun.FunPuzzleActivity",
           .mapScene = "scene.Fun.FunPuzzleLevelSelection",
           .thumbnail = "assets/main_menu_ui/puzzle_thumbnail.png"}};
}

}  // namespace app
