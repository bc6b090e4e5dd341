/*
 * Gives the adventure form its background, its early start and a PuzzlePairController built from
 * the round definition that the form hands to makeController().
 */
#include "app/scene/Fun/PairPuzzleActivity.hpp"

#include "app/sceneWidgets/PairPuzzle/PuzzlePairController.hpp"

namespace app {

PairPuzzleActivity::PairPuzzleActivity(Services& services)
    : AdventureScene(services, {.background = "assets/pair_puzzle/background.jpg",
                                .atScreenCentre = true,
                                .start = ContentStart::OnShowWill}) {}

// Null when no controller is held or it has another type, so callers must check.
PuzzlePairController* PairPuzzleActivity::pairs() const {
  return dynamic_cast<PuzzlePairController*>(controller().get());
}

std::shared_ptr<RoundController> PairPuzzleActivity::makeController(const WidgetContext& context,
                                                                    RoundControllerDef def) {
  return PuzzlePairController::init(context, {.round = std::move(def), .data = {}});
}

}  // namespace app
