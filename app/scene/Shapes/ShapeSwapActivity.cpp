/*
 * Plugs the shape swap game into the adventure screen: makeController builds the controller for a
 * round, and shapeSwap hands the current one back under its concrete type.
 */
#include "app/scene/Shapes/ShapeSwapActivity.hpp"

#include "app/sceneWidgets/ShapeSwap/ShapeSwapController.hpp"

namespace app {

ShapeSwapActivity::ShapeSwapActivity(Services& services)
    : AdventureScene(services, {.background = "assets/shape_swap/background.jpg", .atScreenCentre = false}) {}

ShapeSwapController* ShapeSwapActivity::shapeSwap() const {
  // The cast gives null when no controller is set or it has another type.
  return dynamic_cast<ShapeSwapController*>(controller().get());
}

std::shared_ptr<RoundController> ShapeSwapActivity::makeController(const WidgetContext& context,
                                                                   RoundControllerDef def) {
  return ShapeSwapController::init(context, {.round = std::move(def), .data = {}});
}

}  // namespace app
