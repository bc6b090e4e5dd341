/*
 * Holds the fixed list of module names that belong to a soft restart and answers two questions
 * from it: whether a name is on it, and which of its names are currently loaded. The second walks
 * the list in order, prints a line for each name it picks and returns those names. Nothing here
 * changes the list, so every call works from the same names.
 */
#include "app/ProjectModules.hpp"

#include <algorithm>

#include "engine/platform/Console.hpp"

namespace app {

const std::vector<std::string>& ProjectModules::restartList() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // usable. The order matters to clearAllModules, which prints and returns names in it.
  static const std::vector<std::string> list = {
      "game.AppData",
      "game.DataTable",
      "game.Game",
      "game.GameController",
      "game.GamesList",
      "game.NavigationParameters",
      "scene.AlphabetGameActivity1",
      "scene.AlphabetGameActivity2",
      "scene.BasketBallPlayActivity",
      "scene.ColorsGameActivity1",
      "scene.ColorsGameActivity2",
      "scene.MainScrollMenu",
      "scene.JigsawPuzzleActivity",
      "scene.LearningActivity",
      "scene.MatchingPairPlayActivity",
      "scene.NumbersGameActivity1",
      "scene.NumbersGameActivity2",
      "scene.ParentsGuide",
      "scene.PlayingLevelSelection",
      "scene.SpellingPlayActivity",
      "scene.Splash",
      "scene.TracingActivity",
      "sceneWidgets.BasketBallGamePlayPrms",
      "sceneWidgets.BasketBallObjectPiece",
      "sceneWidgets.HintHand",
      "sceneWidgets.JigsawObjectPiece",
      "sceneWidgets.JigsawPuzzlePrms",
      "sceneWidgets.LearningGamePlayPrms",
      "sceneWidgets.LearningObject",
      "sceneWidgets.LevelIconPrms",
      "sceneWidgets.LevelSelectionUIPrms",
      "sceneWidgets.MatchingPairGamePlayPrms",
      "sceneWidgets.ParentalButtons",
      "sceneWidgets.RateFeedbackPopup",
      "sceneWidgets.RateUsPopup",
      "sceneWidgets.SpellingGamePlayPrms",
      "sceneWidgets.TracingGamePlayPrms",
      "engine.math.Bezier",
      "Tracing.CharPath",
      "Tracing.RoughTrace",
      "Tracing.ThoroughTrace",
      "Tracing.Trace",
      "Tracing.Data.Trace123Points",
      "Tracing.Data.TraceABCPoints",
      "utilities.ButtonUtility",
      "utilities.Confetti",
      "utilities.Congratulations",
      "utilities.device",
      "utilities.Fruit",
      "utilities.GiftBox",
      "engine.effects.Emitter",
      "utilities.memoryAnalytics",
      "utilities.ParentalGate",
      "utilities.ParticleSpark",
      "utilities.SoundController",
      "utilities.SoundLoader",
      "utilities.Spinner",
      "utilities.SpinnerSprites",
      "utilities.test",
      "utilities.utilities",
      "NotificationController",
      "main",
  };
  return list;
}

bool ProjectModules::onRestartList(const std::string& name) {
  const auto& list = restartList();
  // The comparison is exact, including case and the folder prefix: "scene.Splash" is found,
  // "Splash" is not.
  return std::find(list.begin(), list.end(), name) != list.end();
}

// With a predicate true only for "main" and "game.Game" the result is "game.Game", "main", in list
// order and not in the order of loading.
std::vector<std::string> ProjectModules::clearAllModules(
    const std::function<bool(const std::string&)>& isLoaded) {
  std::vector<std::string> cleared;
  for (const std::string& name : restartList()) {
    // An empty predicate is tested before the call, since calling it would throw; without one
    // every name counts as loaded and the whole list is returned.
    if (isLoaded && !isLoaded(name)) continue;
    engine::consoleLine("cleaning module name : " + name);
    cleared.push_back(name);
  }
  return cleared;
}

}  // namespace app
