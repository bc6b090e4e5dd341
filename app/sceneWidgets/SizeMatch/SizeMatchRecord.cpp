// Size matching.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Fun/SizeMatching.hpp"

namespace app {

// The scene string and the makeScene type both name SizeMatching, so a rename has to change the
// two together.
std::vector<ActivityRecord> sizeMatchRecords() {
  return {{.id = "size_matching_game",
           .scene = "scene.Fun.SizeMatching",
           .thumbnail = "assets/main_menu_ui/match_the_size.png",
           .makeScene = makeScene<SizeMatching>}};
}

}  // namespace app
