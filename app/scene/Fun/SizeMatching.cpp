/*
 * Gives the adventure form its background and a SizeMatchingController built around the round
 * definition handed to makeController().
 */
#include "app/scene/Fun/SizeMatching.hpp"

#include "app/sceneWidgets/SizeMatch/SizeMatchingController.hpp"

namespace app {

SizeMatching::SizeMatching(Services& services)
    : AdventureScene(services, {.background = "assets/size_match/background.jpg", .atScreenCentre = true}) {}

// The checked cast yields null while no controller is held, so test the result.
SizeMatch::SizeMatchingController* SizeMatching::sizes() const {
  return dynamic_cast<SizeMatch::SizeMatchingController*>(controller().get());
}

std::shared_ptr<RoundController> SizeMatching::makeController(const WidgetContext& context,
                                                              RoundControllerDef def) {
  return SizeMatch::SizeMatchingController::init(context, {.round = std::move(def)});
}

}  // namespace app
