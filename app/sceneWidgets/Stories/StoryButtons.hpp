#pragma once
// The reader's row of controls under the book: back, play or pause, forward. Back and forward
// each have a grey cover that, shown, swallows every touch so the button under it cannot be
// pressed; only the shown one of play and pause can be pressed.

#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct StoryButtonsDef {
  PhaseCallback callback;
};

class StoryButtons : public WidgetGroup {
 public:
  static constexpr const char* kMoveBack = "move_back";
  static constexpr const char* kMoveForward = "move_forward";
  static constexpr const char* kPlay = "play_audio";
  static constexpr const char* kPause = "pause_audio";
  static constexpr float kW = 240, kH = 64;
  static std::shared_ptr<StoryButtons> init(const WidgetContext& context, StoryButtonsDef def);

  // "playing" shows pause, "paused" shows play; anything else changes nothing.
  void setPlayPauseState(const std::string& state);
  // true hides the button's cover (it can be pressed), false shows it.
  void setBackBtnState(bool enabled) { backCover_->isVisible = !enabled; }
  void setForwardBtnState(bool enabled) { forwardCover_->isVisible = !enabled; }
  bool backEnabled() const { return !backCover_->isVisible; }
  bool forwardEnabled() const { return !forwardCover_->isVisible; }
  bool playShown() const { return play_->isVisible; }
  bool pauseShown() const { return pause_->isVisible; }

 private:
  StoryButtons(const WidgetContext& context, StoryButtonsDef def);
  StoryButtonsDef def_;
  std::shared_ptr<engine::Group> play_, pause_;
  std::shared_ptr<engine::Image> backCover_, forwardCover_;
};

}  // namespace app
