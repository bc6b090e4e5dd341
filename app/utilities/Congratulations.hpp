#pragma once
// The celebration after a won round: the screen dims and stops taking touches, 400 ms later one
// of three effects (gift boxes, fruits, confetti) fills it, the cheer sounds 500 ms after that,
// and 7000 ms after the effect began the continuation runs and the celebration removes itself.
//
// It is a group for the top of the stage, made from the services' widget context (it needs the
// sounds). Its timers, and its effect's transitions, belong to it: removing it ends them, so none
// outlives the screen. invalidate (or stop) ends it at any moment and any number of times, also
// from inside the continuation; after it the continuation never runs. A celebration that is
// removed and let go of is invalidated too.
//
//   celebration_ = Congratulations::init(*s.widgets, {.continuation = [this] { nextRound(); }});
//   s.engine.stage().insert(celebration_);  // above the whole screen
//   celebration_->start();
//   ...
//   celebration_->invalidate();  // on hide

#include <functional>
#include <memory>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "app/utilities/CelebrationEffect.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

struct WidgetContext;

struct CongratulationsDef {
  std::function<void()> continuation;  // once, 7000 ms after the effect began, unless ended first
};

class Congratulations : public WidgetGroup {
 public:
  static constexpr const char* kId = "celebration";
  static constexpr engine::Ms kStartDelayMs = 400;
  static constexpr engine::Ms kCheerDelayMs = 500;
  static constexpr engine::Ms kFinishDelayMs = 7000;
  enum class Kind { None, GiftBoxes, Fruits, Confetti };

  // Made empty; start dims the screen and begins the timeline.
  static std::shared_ptr<Congratulations> init(const WidgetContext& context, CongratulationsDef def);
  ~Congratulations() override;

  // Only the first call acts, and none after the celebration has ended.
  void start() override;
  // Ends it now: the effect's items, the timers, the dim overlay and the cheer go, the
  // continuation is dropped and multitouch is switched off. Only the first call acts.
  void invalidate();
  void stop() override { invalidate(); }

  bool ended() const { return ended_; }
  Kind kind() const { return kind_; }
  const CelebrationEffect* effect() const { return effect_.get(); }
  const std::shared_ptr<engine::Rect>& overlay() const { return overlay_; }

 private:
  Congratulations(const WidgetContext& context, CongratulationsDef def);
  void showEffect();
  void finish();

  const WidgetContext& ctx_;
  CongratulationsDef def_;
  std::shared_ptr<engine::Rect> overlay_;
  std::shared_ptr<CelebrationEffect> effect_;
  Kind kind_ = Kind::None;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace app
