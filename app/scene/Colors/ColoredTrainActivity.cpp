/*
 * Gives the adventure form the train's background and a ColouredTrainController, which receives
 * the round's def by move.
 */
#include "app/scene/Colors/ColoredTrainActivity.hpp"

#include "app/sceneWidgets/TrainAdventure/ColouredTrainController.hpp"

namespace app {

ColoredTrainActivity::ColoredTrainActivity(Services& services)
    : AdventureScene(services, {.background = "assets/colour_train/background.jpg", .atScreenCentre = true}) {
}

// The cast answers null for a missing controller as well as for one of another type, so callers
// check it.
ColouredTrainController* ColoredTrainActivity::train() const {
  return dynamic_cast<ColouredTrainController*>(controller().get());
}

std::shared_ptr<RoundController> ColoredTrainActivity::makeController(const WidgetContext& context,
                                                                      RoundControllerDef def) {
  return ColouredTrainController::init(context, {.round = std::move(def), .data = {}});
}

}  // namespace app
