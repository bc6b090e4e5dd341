/*
 * Gives the adventure form its background and a GoodsLearn controller built around the round
 * definition handed to makeController().
 */
#include "app/scene/Fun/ToysPlayRoomActivity.hpp"

#include "app/sceneWidgets/ToysRoom/GoodsLearn.hpp"

namespace app {

ToysPlayRoomActivity::ToysPlayRoomActivity(Services& services)
    : AdventureScene(services, {.background = "assets/toys_room/background.jpg", .atScreenCentre = true}) {}

// Null if the held controller is absent or of another type, so check before use.
GoodsLearn* ToysPlayRoomActivity::room() const {
  return dynamic_cast<GoodsLearn*>(controller().get());
}

std::shared_ptr<RoundController> ToysPlayRoomActivity::makeController(const WidgetContext& context,
                                                                      RoundControllerDef def) {
  return GoodsLearn::init(context, {.round = std::move(def)});
}

}  // namespace app
