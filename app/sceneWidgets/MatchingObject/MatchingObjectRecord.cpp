// Object matching: the colour match-up and the object match play on one screen.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> matchingObjectRecords() {
  return {{.id = "colour_matchup_game",
           .scene = "scene.Colors.MatchingObjectActivity",
           .thumbnail = "assets/main_menu_ui/color_match.png"},
          {.id = "object_matching",
           .scene = "scene.Colors.MatchingObjectActivity",
           .thumbnail = "assets/main_menu_ui/obj_match.png"}};
}

}  // namespace app
