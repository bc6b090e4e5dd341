#pragma once
// The celebration after a won round: the screen dims and stops taking touches, 400 ms later one
// of three effects (gift boxes, fruits, confetti) fills it, the cheer sounds 500 ms after that,
// and 7000 ms after the effect began the continuation runs and the celebration removes itself.
//
// The celebration lives as long as its handle: keep it, and call invalidate (or drop the handle)
// when the screen goes. Its timers, and its effect's transitions, belong to it and to its group:
// removing the group ends them too, so none outlives the screen. invalidate may be called at any moment and
// any number of times, also from inside the continuation; after it the continuation never runs.
//
//   auto group = engine::make<engine::Group>(&s.engine.stage());  // above the whole screen
//   celebration_ = Congratulations::start(s, group, [this] { nextRound(); });
//   ...
//   celebration_->invalidate();  // on hide

#include <functional>
#include <memory>

#include "app/utilities/CelebrationEffect.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

struct Services;

class Congratulations : public std::enable_shared_from_this<Congratulations> {
 public:
  static constexpr engine::Ms kStartDelayMs = 400;
  static constexpr engine::Ms kCheerDelayMs = 500;
  static constexpr engine::Ms kFinishDelayMs = 7000;
  enum class Kind { None, GiftBoxes, Fruits, Confetti };

  // Starts at once in `group` (a new, empty group at the top of the stage).
  [[nodiscard]] static std::shared_ptr<Congratulations> start(Services& services,
                                                              std::shared_ptr<engine::Group> group,
                                                              std::function<void()> continuation);
  ~Congratulations();
  Congratulations(const Congratulations&) = delete;
  Congratulations& operator=(const Congratulations&) = delete;

  // Ends it now: the effect's items, the timers, the dim overlay and the cheer go, the
  // continuation is dropped and multitouch is switched off. Only the first call acts.
  void invalidate();

  bool ended() const { return ended_; }
  Kind kind() const { return kind_; }
  const CelebrationEffect* effect() const { return effect_.get(); }
  const std::shared_ptr<engine::Rect>& overlay() const { return overlay_; }
  const engine::Tasks& tasks() const { return tasks_; }

 private:
  Congratulations(Services& services, std::shared_ptr<engine::Group> group,
                  std::function<void()> continuation);
  void begin();
  void showEffect();
  void finish();

  Services& s_;
  std::shared_ptr<engine::Group> group_;
  std::function<void()> continuation_;
  std::shared_ptr<engine::Rect> overlay_;
  std::unique_ptr<CelebrationEffect> effect_;
  engine::Tasks tasks_;  // bound to group_, which it cannot outlive
  Kind kind_ = Kind::None;
  bool ended_ = false;
};

}  // namespace app
