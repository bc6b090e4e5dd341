#pragma once
// The AI doodle thumbnail's animation: the finished picture fades in over the sketch and out
// again, every 5000 ms (1500 wait, 1000 in, 1500 wait, 1000 out).

#include <memory>

#include "app/sceneWidgets/ThumbAnimations/ThumbAnimation.hpp"

namespace engine {
class Image;
}

namespace app {

class AiDoodleAnimation : public ThumbAnimation {
 public:
  static constexpr const char* kOverlay = "assets/main_menu_ui/ai_doodle_thumb_overlay.png";
  static constexpr engine::Ms kWaitMs = 1500;
  static constexpr engine::Ms kFadeMs = 1000;

  static std::shared_ptr<AiDoodleAnimation> init(const WidgetContext& context,
                                                 const ThumbAnimationDef& def = {});

  void start() override;
  void reset() override;
  void stop() override;

  const std::shared_ptr<engine::Image>& overlay() const { return overlay_; }

 private:
  AiDoodleAnimation(const WidgetContext& context, const ThumbAnimationDef& def);
  void fade(float to);
  std::shared_ptr<engine::Image> overlay_;
};

}  // namespace app
