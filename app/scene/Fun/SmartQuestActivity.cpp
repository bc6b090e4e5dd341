/*
 * Gives the adventure form its background and a SmartQuestGame built around the round definition
 * handed to makeController().
 */
#include "app/scene/Fun/SmartQuestActivity.hpp"

#include "app/sceneWidgets/SmartQuest/SmartQuestGame.hpp"

namespace app {

SmartQuestActivity::SmartQuestActivity(Services& services)
    : AdventureScene(services, {.background = "assets/smart_quest/background.jpg", .atScreenCentre = true}) {}

// Null before a controller is held, since the cast of a null pointer is null.
SmartQuestGame* SmartQuestActivity::quest() const {
  return dynamic_cast<SmartQuestGame*>(controller().get());
}

std::shared_ptr<RoundController> SmartQuestActivity::makeController(const WidgetContext& context,
                                                                    RoundControllerDef def) {
  return SmartQuestGame::init(context, {.round = std::move(def)});
}

}  // namespace app
