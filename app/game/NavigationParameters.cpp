/*
 * Answers routing questions about activity ids from one table, built out of the activity records
 * on first use and kept from then on. The single-id lookups go through find, a linear scan, and
 * treat an unknown id as an ordinary case; the list builders walk the same table and so keep its
 * order. An empty levelSelectionScene is what divides the ids into the two sets.
 */
#include "app/game/NavigationParameters.hpp"

#include <algorithm>

#include "app/game/ActivityRecord.hpp"

namespace app::NavigationParameters {

namespace {
const Route* find(const std::string& id) {
  for (const auto& r : routes())
    if (id == r.id) return &r;
  return nullptr;
}
}  // namespace

const std::vector<Route>& routes() {
  // The records never change, so pointing into their strings is safe.
  static const std::vector<Route> table = [] {
    std::vector<Route> t;
    // Bound by reference: a copy's strings would die after each pass and leave the row's pointers
    // dangling.
    for (const ActivityRecord& r : activityRecords())
      t.push_back({r.id.c_str(), r.scene.c_str(), r.mapScene.c_str()});
    return t;
  }();
  return table;
}

std::string levelScene(const std::string& id) {
  const Route* r = find(id);
  return r ? r->levelScene : "";
}

std::string gamePlayBackAndSelectionScene(const std::string& id) {
  const Route* r = find(id);
  return r ? r->levelSelectionScene : "";
}

bool hasLevelMap(const std::string& id) {
  return !gamePlayBackAndSelectionScene(id).empty();
}

// An unknown id gives false here and in hasLevelMap too, so neither is simply the negation of the
// other.
bool isSetNextOrPreviousGame(const std::string& id) {
  const Route* r = find(id);
  return r && *r->levelSelectionScene == '\0';
}

std::vector<std::string> levelSceneIds() {
  std::vector<std::string> ids;
  for (const auto& r : routes()) ids.push_back(r.id);
  return ids;
}

std::vector<std::string> levelMapIds() {
  std::vector<std::string> ids;
  for (const auto& r : routes())
    if (*r.levelSelectionScene) ids.push_back(r.id);
  return ids;
}

std::vector<std::string> setNextOrPreviousGame() {
  std::vector<std::string> ids;
  for (const auto& r : routes())
    if (!*r.levelSelectionScene) ids.push_back(r.id);
  return ids;
}

std::vector<std::string> routedSceneNames() {
  std::vector<std::string> names;
  auto add = [&](const char* n) {
    // The names are std::string, so n is compared by its text and not by its pointer.
    if (*n && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  };
  for (const auto& r : routes()) {
    add(r.levelScene);
    add(r.levelSelectionScene);
  }
  return names;
}

}  // namespace app::NavigationParameters
