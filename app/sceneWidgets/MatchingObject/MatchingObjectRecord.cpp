// Object matching: the colour match-up and the object match play on one screen.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Colors/MatchingObjectActivity.hpp"

namespace app {

std::vector<ActivityRecord> matchingObjectRecords() {
  return {{.id = "colour_matchup_game",
           .scene = "scene.Colors.MatchingObjectActivity",
           .thumbnail = "assets/main_menu_ui/color_match.png",
           .makeScene = makeScene<MatchingObjectActivity>},
          {.id = "object_matching",
           .scene = "scene.Colors.MatchingObjectActivity",
           .thumbnail = "assets/main_menu_ui/obj_match.png",
           .makeScene = makeScene<MatchingObjectActivity>}};
}

}  // namespace app
