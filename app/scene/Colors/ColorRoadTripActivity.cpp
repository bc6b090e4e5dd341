/*
 * Sets the colour road trip on the adventure form by supplying its background and, when asked for
 * a controller, a RoadTripColourMatchGame that takes over the round's def.
 */
#include "app/scene/Colors/ColorRoadTripActivity.hpp"

#include "app/sceneWidgets/ColorRoadTrip/RoadTripColourMatchGame.hpp"

namespace app {

ColorRoadTripActivity::ColorRoadTripActivity(Services& services)
    : AdventureScene(services,
                     {.background = "assets/colour_match/background.jpg", .atScreenCentre = false}) {}

// Null while there is no controller or when it is of another type.
RoadTripColourMatchGame* ColorRoadTripActivity::roadTrip() const {
  return dynamic_cast<RoadTripColourMatchGame*>(controller().get());
}

std::shared_ptr<RoundController> ColorRoadTripActivity::makeController(const WidgetContext& context,
                                                                       RoundControllerDef def) {
  return RoadTripColourMatchGame::init(context, {.round = std::move(def), .data = {}});
}

}  // namespace app
