// The bubble quest.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Fun/SmartQuestActivity.hpp"

namespace app {

// The scene's factory is handed over as a function, so no scene is built while the records are
// collected.
std::vector<ActivityRecord> smartQuestRecords() {
  return {{.id = "smart_quest_game",
           .scene = "scene.Fun.SmartQuestActivity",
           .thumbnail = "assets/main_menu_ui/smart_quest.png",
           .makeScene = makeScene<SmartQuestActivity>}};
}

}  // namespace app
