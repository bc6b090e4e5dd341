/*
 * Turns menu taps, deep links and finished rounds into scene changes, moving the catalogue's
 * navigation stack first and asking for the scene afterwards. selectActivity pushes the category;
 * then isSetNextOrPreviousGame decides between gotoLevel, straight into a round, and gotoGame,
 * which opens the selection scene. gotoLevel does not pop when it refuses a coming-soon activity,
 * so the callers here that pushed one test for it first and pop it themselves.
 */
#include "app/game/GameController.hpp"

#include "app/Services.hpp"
#include "app/game/NavigationParameters.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace nav = NavigationParameters;

GamesList& GameController::games() const {
  return *s_.GAMESLIST;
}
engine::SceneManager& GameController::scenes() const {
  return s_.engine.scenes();
}
GamePtr GameController::getCurrentGame() const {
  return games().getGame();
}

int GameController::getCurrentLevel() const {
  auto g = getCurrentGame();
  return g ? g->getCurrentLevel() : 1;
}

bool GameController::go(const std::string& target, int fadeMs, nlohmann::json params) {
  engine::SceneOptions o;
  o.effect = "fade";
  o.time = fadeMs;
  o.params = std::move(params);
  return scenes().gotoScene(target, std::move(o));
}

GameController::Opened GameController::gotoGame(std::optional<int> sort) {
  // The sort matters only at depth 0. After a push, setGame ignores it and takes the activity at
  // the category's current level, which is why callers can pass nothing.
  GamePtr g = games().setGame(sort.value_or(1));
  if (!g) return Opened::Nothing;
  if (refusedAsComingSoon(g)) {
    // Undoes the push, so the category is current again.
    games().preLevel();
    return Opened::ComingSoon;
  }
  std::string target = nav::gamePlayBackAndSelectionScene(g->getId());
  // A request for the scene already showing is dropped and not reloaded.
  if (target.empty() || target == scenes().currentSceneName()) return Opened::Nothing;
  nlohmann::json params = nlohmann::json::object();
  if (target == "scene.PlayingLevelSelection") params["showNextContentAnimation"] = true;
  return go(target, kFadeMs, params) ? Opened::Scene : Opened::Nothing;
}

bool GameController::refusedAsComingSoon(const GamePtr& g) {
  if (!g || !g->isComingSoon()) return false;
  s_.platform.native().showAlert({kComingSoonTitle, kComingSoonMessage, {"OK"}}, {});
  return true;
}

bool GameController::gotoLevel() {
  GamePtr g = getCurrentGame();
  // Every road into an activity honours coming_soon, not only the one through its level map.
  if (refusedAsComingSoon(g)) return false;
  std::string target = g ? nav::levelScene(g->getId()) : "";
  if (target.empty() || target == scenes().currentSceneName()) return false;
  return go(target, kFadeMs);
}

void GameController::gotoNext(const std::function<void(bool)>& next) {
  GamePtr g = getCurrentGame();
  if (!g) return;
  if (g->canMoveNextLevel()) {
    // The level is raised before the save and the callback, so both see the new one.
    g->setCurrentLevel(g->getCurrentLevel() + 1);
    games().save();
    if (next) next(true);
    return;
  }
  gotoGameplayBackScene();
}

std::string GameController::getGameplayBackScene() const {
  GamePtr g = getCurrentGame();
  return g ? nav::gamePlayBackAndSelectionScene(g->getId()) : "";
}

void GameController::gotoGameplayBackScene() {
  GamePtr g = getCurrentGame();
  // These activities were entered without a selection scene, so there is none to return to: the
  // activity is popped and the menu shown.
  if (g && nav::isSetNextOrPreviousGame(g->getId())) {
    goBackToFirstParentGame();
    return;
  }
  std::string target = getGameplayBackScene();
  if (target.empty() || target == scenes().currentSceneName()) return;
  go(target, kFadeMs);
}

void GameController::gotoGameCategoryScene() {
  go(kMainMenu, kFadeMs);
}

void GameController::goBackToFirstParentGame() {
  // Pops a single record; from depth 1 this reaches the depth 0 that openFromMenu insists on.
  games().preLevel();
  gotoGameCategoryScene();
}

void GameController::selectActivity(int sort, int position) {
  // The order matters: setGame makes the category current, its level is then set to the position,
  // and nextLevel opens whatever that level names. Position 3 opens levels[2].
  games().setGame(sort);
  if (GamePtr category = games().current()) category->setCurrentLevel(position);
  games().nextLevel();
}

GamePtr GameController::openFromMenu(int sort, int position) {
  // Above depth 0 setGame ignores the sort and the position would land on the activity's level.
  if (games().depth() != 0) return nullptr;
  selectActivity(sort, position);
  GamePtr g = getCurrentGame();
  if (!g) {
    engine::consoleLine("menu: no activity at position " + std::to_string(position) +
                        " of the row with sort " + std::to_string(sort));
    games().preLevel();
    return nullptr;
  }
  if (nav::isSetNextOrPreviousGame(g->getId())) {
    // Tested before the sound and level are touched, so a refusal changes neither.
    if (refusedAsComingSoon(g)) {
      games().preLevel();
      return g;
    }
    s_.soundController->set_Bg_Volume(0.1f);
    // These activities start at level 1 whatever level was reached before.
    g->setCurrentLevel(1);
    gotoLevel();
    return g;
  }
  gotoGame();
  return g;
}

void GameController::goDirectToActivity(const std::string& activityId) {
  auto parent = getParentGameName(activityId);
  // An activity that no shown category names has no place on the stack, so the link falls back to
  // the menu.
  if (!activityId.empty() && parent) {
    goDirectToSpecificGame(*parent, activityId);
    return;
  }
  go(kMainMenu, kFallbackFadeMs);
}

void GameController::goDirectToSpecificGame(const std::string& categoryId, const std::string& activityId) {
  auto [sort, position] = getParentAndSubGameIndex(categoryId, activityId);
  // Zero can mean "not found" because the catalogue numbers sorts from 1 and positions are
  // 1-based.
  if (sort == 0 || position == 0) {
    go(kMainMenu, kFallbackFadeMs);
    return;
  }
  selectActivity(sort, position);
  GamePtr g = getCurrentGame();
  if (g && nav::isSetNextOrPreviousGame(g->getId())) {
    if (refusedAsComingSoon(g)) {
      // After the alert, the menu rather than a splash that stays for ever.
      games().preLevel();
      go(kMainMenu, kFallbackFadeMs);
      return;
    }
    // Unlike the menu's road, this one also starts the background music before lowering it.
    s_.soundController->playBgMusic();
    s_.soundController->set_Bg_Volume(0.1f);
    g->setCurrentLevel(1);
    gotoLevel();
    return;
  }
  // A coming-soon activity (or one with nothing to open) would leave the splash on screen.
  if (gotoGame() != Opened::Scene) go(kMainMenu, kFallbackFadeMs);
}

std::pair<int, int> GameController::getParentAndSubGameIndex(const std::string& categoryId,
                                                             const std::string& activityId) const {
  if (categoryId.empty() || activityId.empty()) return {0, 0};
  int sort = 0, position = 0;
  for (const auto& c : games().getGames()) {
    if (c->getId() != categoryId) continue;
    // Safe to dereference: getGames returns only records that have a sort.
    sort = *c->sort;
    const auto& levels = c->getLevels();
    // The loop does not stop at a match, so the last one wins: for levels a, b, a, looking up a
    // gives 3. A category without the activity gives its sort with position 0.
    for (size_t i = 0; i < levels.size(); ++i)
      if (levels[i].name == activityId) position = static_cast<int>(i) + 1;
    break;
  }
  return {sort, position};
}

std::optional<std::string> GameController::getParentGameName(const std::string& activityId) const {
  if (activityId.empty()) return std::nullopt;
  std::optional<std::string> found;
  // Rows come in ascending sort and later matches overwrite earlier ones.
  for (const auto& c : games().getGames())
    for (const auto& l : c->getLevels())
      if (l.name == activityId) found = c->getId();
  return found;
}

}  // namespace app
