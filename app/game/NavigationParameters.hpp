#pragma once
// The routing tables, keyed by activity id: the scene that plays an activity's levels, the level
// map that some activities open on (also the scene they return to), and the activities that
// start straight at level 1 from the menu and return to it. They are read off the activity
// records (app/game/ActivityRecord.hpp).

#include <string>
#include <vector>

namespace app::NavigationParameters {

struct Route {
  const char* id;
  const char* levelScene;
  const char* levelSelectionScene;  // "" when the activity starts at level 1
};

// One row per record (52), in the records' order.
const std::vector<Route>& routes();

// "" when the id has no row.
std::string levelScene(const std::string& id);
std::string gamePlayBackAndSelectionScene(const std::string& id);
bool isSetNextOrPreviousGame(const std::string& id);
bool hasLevelMap(const std::string& id);

// The ids of each set, in table order.
std::vector<std::string> levelSceneIds();
std::vector<std::string> levelMapIds();            // 6
std::vector<std::string> setNextOrPreviousGame();  // 46
// Every scene name the tables route to, without repeats, in first-seen order.
std::vector<std::string> routedSceneNames();

}  // namespace app::NavigationParameters
