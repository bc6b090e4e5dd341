/*
 * Fits the boat game to the adventure form: the constructor names the background, and
 * makeController wraps the round's def in an AquaBoatController.
 */
#include "app/scene/Fun/AquaBoatAdventureActivity.hpp"

#include "app/sceneWidgets/AquaBoatAdventure/AquaBoatController.hpp"

namespace app {

AquaBoatAdventureActivity::AquaBoatAdventureActivity(Services& services)
    : AdventureScene(services,
                     {.background = "assets/aqua_boat_adventure/background.jpg", .atScreenCentre = false}) {}

// Null until a controller exists, and also if it is of some other type.
AquaBoatController* AquaBoatAdventureActivity::boats() const {
  return dynamic_cast<AquaBoatController*>(controller().get());
}

std::shared_ptr<RoundController> AquaBoatAdventureActivity::makeController(const WidgetContext& context,
                                                                           RoundControllerDef def) {
  return AquaBoatController::init(context, {.round = std::move(def)});
}

}  // namespace app
