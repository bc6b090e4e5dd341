// The fun puzzle, on its own level map.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Fun/FunPuzzleActivity.hpp"
#include "app/scene/Fun/FunPuzzleLevelSelection.hpp"

namespace app {

// One activity with two scenes, the puzzle and its level map, each with its own maker. The map's
// name comes from its class constant, so it is not spelled out twice.
std::vector<ActivityRecord> funPuzzleRecords() {
  return {{.id = "fun_puzzle_game",
           .scene = "scene.Fun.FunPuzzleActivity",
           .mapScene = FunPuzzleLevelSelection::kName,
           .thumbnail = "assets/main_menu_ui/puzzle_thumbnail.png",
           .makeScene = makeScene<FunPuzzleActivity>,
           .makeMapScene = makeScene<FunPuzzleLevelSelection>}};
}

}  // namespace app
