/*
 * Runs two matching games on one adventure scene: makeController looks at the current game's id
 * and picks the data set and the spoken instruction to go with it.
 */
#include "app/scene/Colors/MatchingObjectActivity.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/MatchingObject/ObjectMatchController.hpp"

namespace app {

MatchingObjectActivity::MatchingObjectActivity(Services& services)
    : AdventureScene(services,
                     {.background = "assets/object_matchup/background.jpg", .atScreenCentre = true}) {}

ObjectMatchController* MatchingObjectActivity::matching() const {
  return dynamic_cast<ObjectMatchController*>(controller().get());
}

std::shared_ptr<RoundController> MatchingObjectActivity::makeController(const WidgetContext& context,
                                                                        RoundControllerDef def) {
  // Without a game controller or a current game the flag below is false, and the colour set is
  // played.
  GamePtr game = services().GameController ? services().GameController->getCurrentGame() : nullptr;
  const bool objects = game && game->getId() == kObjectMatching;
  // Data and voice key hang on the same flag, so the instruction fits the things on screen.
  return ObjectMatchController::init(
      context, {.round = std::move(def),
                .data = MatchingData::load(objects ? MatchingData::kObjectData : MatchingData::kColoredData,
                                           ItemCheck::from(context, {})),
                .voiceKey = objects ? "object_match_instruction" : "color_match_instruction"});
}

}  // namespace app
