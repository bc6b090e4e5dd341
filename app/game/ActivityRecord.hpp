#pragma once
// One record per activity: all that the menu, the routing tables and the scene registry know of
// it. Each feature writes its records beside its own code, in
// app/sceneWidgets/<Feature>/<Feature>Record.cpp, and app/game/ActivityList.cpp lists the features
// once, explicitly (a registrar object in a static library would be dropped by the linker when
// nothing refers to it).
//
// Adding an activity:
//   - to a feature that exists (a new spelling subject): one more record in its Record.cpp;
//   - a new feature: its folder with a Record.cpp returning its records, and one line (plus the
//     declaration above it) in app/game/ActivityList.cpp.
// Building an activity that is a stand-in today: give its record `.makeScene = makeScene<TheScene>`.
// tests/app/Example/ is a worked example to copy.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace app {

struct Services;
struct WidgetContext;
class ThumbAnimation;
struct ThumbAnimationDef;

// Makes a screen on the services; the scene manager gives it its name.
using SceneMaker = std::unique_ptr<engine::Scene> (*)(Services&);
// Makes a thumbnail's looping animation over a picture of the def's size.
using ThumbAnimationMaker = std::shared_ptr<ThumbAnimation> (*)(const WidgetContext&,
                                                                const ThumbAnimationDef&);

// The maker of a scene class constructed from the services alone.
template <class S>
std::unique_ptr<engine::Scene> makeScene(Services& s) {
  return std::make_unique<S>(s);
}

// The stand-ins for screens not built yet (app/scene/PlaceholderScene). Home leaves to the
// activity's level map when it has one, otherwise to the menu.
std::unique_ptr<engine::Scene> standInActivity(Services&);               // with a "win round" control
std::unique_ptr<engine::Scene> standInActivityWithoutRounds(Services&);  // nothing to win
std::unique_ptr<engine::Scene> standInLevelMap(Services&);               // the levels as tappable items

struct NamedScene {
  std::string name{};
  SceneMaker make = nullptr;
};

struct ActivityRecord {
  // The catalogue's activity id (resources/game/parameters.json), also its thumbnail's id.
  std::string id{};
  std::string scene{};      // the scene that plays its levels, registered under this name
  std::string mapScene{};   // the level map it opens on and returns to; empty: it starts at level 1
  std::string thumbnail{};  // its picture in the menu, 375 x 175 (drawn one unit larger)
  ThumbAnimationMaker thumbAnimation = nullptr;  // null: a still thumbnail
  SceneMaker makeScene = standInActivity;        // activities that share `scene` share this too
  SceneMaker makeMapScene = standInLevelMap;     // used when mapScene is set
  std::vector<NamedScene> moreScenes{};          // screens it opens besides these (the story reader)
};

// The menu's picture by the naming rule: the id without a trailing "_game", under the menu's folder.
std::string thumbnailByRule(const std::string& activityId);

// Every activity, feature by feature (app/game/ActivityList.cpp).
const std::vector<ActivityRecord>& activityRecords();
// The scenes that the records name (scene, map, further scenes), each once, in first-seen order.
std::vector<NamedScene> activityScenes();

}  // namespace app
