/*
 * Supplies the adventure form with the fish game's background and with the FishMatchController
 * that plays the round described by def.
 */
#include "app/scene/Colors/FishAdventureActivity.hpp"

#include "app/sceneWidgets/FishAdventure/FishMatchController.hpp"

namespace app {

FishAdventureActivity::FishAdventureActivity(Services& services)
    : AdventureScene(services, {.background = "assets/fish_match/background.jpg", .atScreenCentre = true}) {}

// Gives null, not an error, if the controller is absent or isn't a FishMatchController.
FishMatchController* FishAdventureActivity::fish() const {
  return dynamic_cast<FishMatchController*>(controller().get());
}

std::shared_ptr<RoundController> FishAdventureActivity::makeController(const WidgetContext& context,
                                                                       RoundControllerDef def) {
  return FishMatchController::init(context, {.round = std::move(def), .data = {}});
}

}  // namespace app
