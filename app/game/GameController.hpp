#pragma once
// `GameController`: the only way screens move between the main menu, the level maps and the
// level scenes. It keeps no state of its own: the navigation stack and the levels live in the
// catalogue.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/game/GamesList.hpp"

namespace engine {
class SceneManager;
}

namespace app {

struct Services;

class GameController {
 public:
  static constexpr const char* kMainMenu = "scene.MainScrollMenu";
  static constexpr int kFadeMs = 400;
  static constexpr int kFallbackFadeMs = 300;

  static constexpr const char* kComingSoonTitle = "Coming Soon!";
  static constexpr const char* kComingSoonMessage = "This activity is coming soon. Please check back later!";

  // Works on the catalogue, the scene manager, the sounds and the native alert of `services`.
  explicit GameController(Services& services) : s_(services) {}

  GamePtr getCurrentGame() const;
  int getCurrentLevel() const;

  enum class Opened { Nothing, ComingSoon, Scene };
  // Opens the level map of the activity just pushed (or shows the coming-soon alert).
  Opened gotoGame(std::optional<int> sort = std::nullopt);
  // Opens the current activity's level scene at its current level.
  bool gotoLevel();
  // After a won round: advances the level, saves the catalogue and calls next(true) before
  // returning; after the last level leaves to the back scene and never calls next.
  void gotoNext(const std::function<void(bool)>& next);
  std::string getGameplayBackScene() const;
  void gotoGameplayBackScene();
  void gotoGameCategoryScene();
  void goBackToFirstParentGame();

  // The menu's road: a tap on the thumbnail at position `position` of the row whose category
  // has sort `sort`. Returns the activity it selected, or null when it selected none: the stack
  // was not empty (the menu only ever opens from depth 0), or the level names no activity (the
  // stack is then left as it was).
  GamePtr openFromMenu(int sort, int position);
  // The deep-link entry.
  void goDirectToActivity(const std::string& activityId);
  void goDirectToSpecificGame(const std::string& categoryId, const std::string& activityId);
  // {sort of the shown category, 1-based position of its last level naming the activity}; 0 for
  // what is not found.
  std::pair<int, int> getParentAndSubGameIndex(const std::string& categoryId,
                                               const std::string& activityId) const;
  // The last shown category, in menu order, with a level of that name.
  std::optional<std::string> getParentGameName(const std::string& activityId) const;

 private:
  // Shows the coming-soon alert for an activity marked so; true when it did.
  bool refusedAsComingSoon(const GamePtr& g);
  bool go(const std::string& target, int fadeMs, nlohmann::json params = nlohmann::json::object());
  void selectActivity(int sort, int position);

  GamesList& games() const;
  engine::SceneManager& scenes() const;
  Services& s_;
};

}  // namespace app
