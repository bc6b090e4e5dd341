// The AI doodle.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Stories/AIDoodle.hpp"
#include "app/scene/Stories/AIDoodleHistory.hpp"
#include "app/sceneWidgets/ThumbAnimations/AiDoodleAnimation.hpp"

namespace app {

namespace {
std::shared_ptr<ThumbAnimation> thumbAnimation(const WidgetContext& context, const ThumbAnimationDef& def) {
  return AiDoodleAnimation::init(context, def);
}
}  // namespace

// The history scene hangs on the doodle's own record through moreScenes, so it can be made without
// a thumbnail of its own. Designated initializers must follow the order in which ActivityRecord
// declares its fields.
std::vector<ActivityRecord> aiDoodleRecords() {
  return {{.id = "ai_doodle",
           .scene = "scene.Stories.AIDoodle",
           .thumbnail = "assets/main_menu_ui/ai_doodle_thumb.png",
           .thumbAnimation = thumbAnimation,
           .makeScene = makeScene<AIDoodle>,
           .moreScenes = {{AIDoodle::kHistoryScene, makeScene<AIDoodleHistory>}}}};
}

}  // namespace app
