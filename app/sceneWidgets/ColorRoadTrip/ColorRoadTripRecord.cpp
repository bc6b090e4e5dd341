// The colourful road trip.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> colorRoadTripRecords() {
  return {{.id = "colorful_road_trip_game",
           .scene = "scene.Colors.ColorRoadTripActivity",
           .thumbnail = "assets/main_menu_ui/colorful_road_trip.png"}};
}

}  // namespace app
