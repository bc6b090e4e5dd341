// The AI story bot: the story list, and the reader it opens.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Stories/Story.hpp"
#include "app/scene/Stories/StoryBotSelection.hpp"
#include "app/sceneWidgets/ThumbAnimations/StoryBotThumbAnim.hpp"

namespace app {

namespace {
std::shared_ptr<ThumbAnimation> thumbAnimation(const WidgetContext& context, const ThumbAnimationDef& def) {
  return StoryBotThumbAnim::init(context, def);
}
}  // namespace

std::vector<ActivityRecord> storiesRecords() {
  return {{.id = "ai_story_bot",
           .scene = StoryBotSelection::kName,
           .thumbnail = "assets/main_menu_ui/ai_story_bot.png",
           .thumbAnimation = thumbAnimation,
           .makeScene = makeScene<StoryBotSelection>,
           .moreScenes = {{Story::kName, makeScene<Story>}}}};
}

}  // namespace app
