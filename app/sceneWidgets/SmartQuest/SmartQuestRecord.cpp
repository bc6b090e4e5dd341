// Smart quest.

#include "app/game/ActivityRecord.hpp"

namespace app {

std::vector<ActivityRecord> smartQuestRecords() {
  return {{.id = "smart_quest_game",
           .scene = "scene.Fun.SmartQuestActivity",
           .thumbnail = "assets/main_menu_ui/smart_quest.png"}};
}

}  // namespace app
