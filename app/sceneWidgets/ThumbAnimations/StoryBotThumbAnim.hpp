#pragma once
// The story bot thumbnail's animation: forty stars twinkle behind the window of the picture, and
// three thoughts (a lion, an ant, a mouse) pop up one after another and fade away, over and over.

#include <array>
#include <memory>
#include <vector>

#include "app/sceneWidgets/ThumbAnimations/ThumbAnimation.hpp"

namespace engine {
class Image;
}

namespace app {

class Utility;

class StoryBotThumbAnim : public ThumbAnimation {
 public:
  static constexpr int kColumns = 4, kStarsPerColumn = 10;
  static constexpr float kAreaWidth = 216, kAreaHeight = 100, kAreaCentreY = -24;
  static constexpr engine::Ms kGrowMs = 750;
  static constexpr engine::Ms kBeforeFadeMs = 400, kFadeDelayMs = 500, kFadeMs = 650, kRestMs = 650;

  // Draws come from the app's one generator.
  static std::shared_ptr<StoryBotThumbAnim> init(const WidgetContext& context,
                                                 const ThumbAnimationDef& def = {});

  void start() override;
  void reset() override;
  void stop() override;

  const std::vector<std::shared_ptr<engine::Image>>& stars() const { return stars_; }
  const std::array<std::shared_ptr<engine::Image>, 3>& thoughts() const { return thoughts_; }

 private:
  StoryBotThumbAnim(const WidgetContext& context, const ThumbAnimationDef& def);
  void twinkle(size_t i);
  void thoughtCycle();
  Utility& utility_;
  std::vector<std::shared_ptr<engine::Image>> stars_;
  std::array<std::shared_ptr<engine::Image>, 3> thoughts_;
};

}  // namespace app
