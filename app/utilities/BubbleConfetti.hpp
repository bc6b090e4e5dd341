#pragma once
// `bubbleConfettiParticles`: bursts of water bubbles that rise from a point and shrink as they go
// (the fish game's reward). The module makes bubble groups (`init`); the caller inserts a group,
// starts bursts in it with waterBubbleConfettie, stops it and removes it with its screen.

#include <functional>
#include <memory>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "engine/display/Image.hpp"

namespace app {

class Utility;
struct WidgetContext;

// Only Upward moves the bubbles; any other direction leaves them at the point, where they shrink.
struct BubbleBurst {
  float x = 0, y = 0;
  float xDistance = 0, yDistance = 0;
  BurstDirection direction = BurstDirection::None;
  int numberOfCofettiRequired = 0;
  std::function<void()> onComplete;  // once, when the bubble made last has ended its rise
};

// One bubble: visible at once at scale 0.4; moveBubble waits its delay, then takes it to its end
// point shrinking to scale 0.15 and hides it there.
class Bubble : public engine::Image {
 public:
  // Its rise is its own: it ends with it, and with its group.
  Bubble(engine::Runtime& rt, float side);
  static constexpr const char* kPicture = "assets/congratulations/bubble_images/bubble.png";

  engine::Ms time = 0, delay = 0;
  float endX = 0, endY = 0;
  std::function<void()> onComplete;

  void moveBubble();
  void hide() { alpha = 0; }
  void stop();
  const engine::Tasks& tasks() const { return tasks_; }

 private:
  engine::Tasks tasks_;
};
using BubblePtr = std::shared_ptr<Bubble>;

class BubbleConfetti : public WidgetGroup {
 public:
  ~BubbleConfetti() override { stop(); }

  void waterBubbleConfettie(const BubbleBurst& burst);
  // Hides every bubble made so far and cancels its rise; onComplete is not called.
  void stop() override;

  const std::vector<BubblePtr>& bubbles() const { return bubbles_; }

 private:
  friend class BubbleConfettiModule;
  BubbleConfetti(engine::Runtime& rt, Utility& utility) : WidgetGroup(rt), utility_(utility) {}
  Utility& utility_;
  std::vector<BubblePtr> bubbles_;
};

// The module bound as `bubbleConfettiParticles`.
class BubbleConfettiModule {
 public:
  explicit BubbleConfettiModule(const WidgetContext& context) : context_(context) {}
  std::shared_ptr<BubbleConfetti> init() const;

 private:
  const WidgetContext& context_;
};

}  // namespace app
