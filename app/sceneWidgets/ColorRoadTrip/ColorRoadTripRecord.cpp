// The colourful road trip: kids driven off in the van of their colour.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Colors/ColorRoadTripActivity.hpp"

namespace app {

std::vector<ActivityRecord> colorRoadTripRecords() {
  return {{.id = "colorful_road_trip_game",
           .scene = "scene.Colors.ColorRoadTripActivity",
           .thumbnail = "assets/main_menu_ui/colorful_road_trip.png",
           .makeScene = makeScene<ColorRoadTripActivity>}};
}

}  // namespace app
