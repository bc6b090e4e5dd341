#pragma once
// "scene.Colors.ColorRoadTripActivity": the colour road trip, on the adventure form, its
// controller at the content origin.

#include "app/scene/AdventureScene.hpp"

namespace app {

class RoadTripColourMatchGame;

class ColorRoadTripActivity : public AdventureScene {
 public:
  explicit ColorRoadTripActivity(Services& services);
  RoadTripColourMatchGame* roadTrip() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
