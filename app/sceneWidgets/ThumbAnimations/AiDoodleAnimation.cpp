/*
 * Loops one overlay image between clear and opaque through a chain of delayed transitions, where
 * the end of one fade starts the opposite one. Only start begins the chain, and reset or stop
 * breaks it by cancelling the pending transition.
 */
#include "app/sceneWidgets/ThumbAnimations/AiDoodleAnimation.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/display/Image.hpp"

namespace app {

std::shared_ptr<AiDoodleAnimation> AiDoodleAnimation::init(const WidgetContext& context,
                                                           const ThumbAnimationDef& def) {
  return std::shared_ptr<AiDoodleAnimation>(new AiDoodleAnimation(context, def));
}

AiDoodleAnimation::AiDoodleAnimation(const WidgetContext& context, const ThumbAnimationDef& def)
    : ThumbAnimation(context.runtime) {
  id = "ai_doodle_animation";
  overlay_ = engine::make<engine::Image>(this, kOverlay, def.width, def.height);
  overlay_->id = "ai_doodle_overlay";
  overlay_->alpha = 0;
}

void AiDoodleAnimation::fade(float to) {
  engine::TransitionParams p;
  p.alpha = to;
  p.time = kFadeMs;
  p.delay = kWaitMs;
  // The next target is the opposite of the one just reached: fade(1) leads to fade(0), which leads
  // to fade(1).
  p.onComplete = [this, to](engine::DisplayObject&) { fade(to > 0.5f ? 0.0f : 1.0f); };
  tasks().to(overlay_, std::move(p));
}

void AiDoodleAnimation::start() {
  fade(1);
}

void AiDoodleAnimation::reset() {
  tasks().cancelAll();
  overlay_->alpha = 0;
}

// Leaves the overlay at whatever alpha it had reached; reset also clears it.
void AiDoodleAnimation::stop() {
  tasks().cancelAll();
}

}  // namespace app
