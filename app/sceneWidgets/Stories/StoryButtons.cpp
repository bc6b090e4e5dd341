/*
 * Builds a row of playback controls in which each button release becomes a PhaseEvent passed to
 * the single callback in the definition. A release does not change the row itself: play and pause
 * swap only when setPlayPauseState is called.
 */
#include "app/sceneWidgets/Stories/StoryButtons.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

StoryButtons::StoryButtons(const WidgetContext& context, StoryButtonsDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  id = "story_buttons";
  auto frame = engine::make<engine::Rect>(this, kW, kH);
  frame->id = "story_buttons_frame";
  frame->alpha = 0;
  // The release handler outlives this constructor, so it captures only this and phase, not the
  // local context. The phase is held as a pointer, so its text must live as long as the button.
  auto button = [&](const char* bid, const char* picture, float x, const char* phase) {
    ButtonUtility::ButtonDef d;
    d.id = bid;
    d.width = 50;
    d.height = 52;
    d.defaultFile = picture;
    d.overRadius = 25;
    d.onRelease = [this, phase](const engine::ButtonEvent&) {
      PhaseEvent e;
      e.phase = phase;
      e.target = this;
      if (def_.callback) def_.callback(e);
      return true;
    };
    auto b = ButtonUtility::newButton(context.touch, context.fonts, d);
    b->setPosition(x, 0);
    insert(b);
    return b;
  };
  button("backword", "assets/ai_stories/backward_button.png", -75, kMoveBack);
  play_ = button("play", "assets/ai_stories/play_button.png", 0, kPlay);
  pause_ = button("pause", "assets/ai_stories/pause_button.png", 0, kPause);
  // Play and pause share x = 0, so one must be hidden; the row starts in the paused look.
  pause_->isVisible = false;
  button("forward", "assets/ai_stories/forward_button.png", 75, kMoveForward);
  // Each cover matches its arrow's 50 by 52 size and position, and its listeners return true
  // without raising a phase.
  auto cover = [&](const char* cid, const char* picture, float x) {
    auto c = engine::make<engine::Image>(this, picture, 50, 52);
    c->id = cid;
    c->setPosition(x, 0);
    c->isVisible = false;
    c->addTouchListener([](const engine::TouchEvent&) { return true; });
    c->addTapListener([](const engine::TapEvent&) { return true; });
    return c;
  };
  backCover_ = cover("backword_disabled", "assets/ai_stories/backward_button_disable.png", -75);
  forwardCover_ = cover("forward_disabled", "assets/ai_stories/forward_button_disable.png", 75);
}

std::shared_ptr<StoryButtons> StoryButtons::init(const WidgetContext& context, StoryButtonsDef def) {
  return std::shared_ptr<StoryButtons>(new StoryButtons(context, std::move(def)));
}

// Any other state text leaves both buttons as they were.
void StoryButtons::setPlayPauseState(const std::string& state) {
  if (state == "playing") {
    play_->isVisible = false;
    pause_->isVisible = true;
  } else if (state == "paused") {
    play_->isVisible = true;
    pause_->isVisible = false;
  }
}

}  // namespace app
