/*
 * Creates bursts of bubble images with random size, path and timing. Each bubble joins the group
 * first and then runs its own transition, which hides it at the end. The group keeps every bubble
 * it made so that stopping can reach them all.
 */
#include "app/utilities/BubbleConfetti.hpp"

#include <cmath>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

Bubble::Bubble(engine::Runtime& rt, float side) : engine::Image(kPicture, side, side), tasks_(rt, this) {
  xScale = yScale = 0.4f;
}

void Bubble::moveBubble() {
  std::weak_ptr<Bubble> weak = std::static_pointer_cast<Bubble>(shared_from_this());
  engine::TransitionParams p;
  p.x = endX;
  p.y = endY;
  p.xScale = p.yScale = 0.15f;
  p.time = time;
  p.delay = delay;
  p.onComplete = [weak](engine::DisplayObject&) {
    auto self = weak.lock();
    if (!self) return;
    // Moved out before the call, so the callback can run only once.
    auto done = std::move(self->onComplete);
    self->onComplete = nullptr;
    if (done) done();
    self->stop();
  };
  tasks_.to(shared_from_this(), std::move(p));
}

void Bubble::stop() {
  hide();
  tasks_.cancelAll();
}

void BubbleConfetti::waterBubbleConfettie(const BubbleBurst& b) {
  Utility& u = utility_;
  auto whole = [](float v) { return static_cast<int>(std::lround(v)); };
  for (int i = 0; i < b.numberOfCofettiRequired; ++i) {
    auto bubble = std::make_shared<Bubble>(runtime(), static_cast<float>(u.randomInt(30, 45)));
    insert(bubble);
    float sx = b.x, sy = b.y, ex = b.x, ey = b.y;
    // With y 400 and yDistance 200, a bubble starts at 500 and ends between 399 and 150.
    if (b.direction == BurstDirection::Upward) {
      sx = b.x + static_cast<float>(u.randomInt(-10, 10));
      sy = b.y + 0.25f * b.y;
      ex = b.x + static_cast<float>(u.randomInt(-whole(b.xDistance), whole(b.xDistance)));
      ey = b.y - static_cast<float>(u.randomInt(1, whole(b.yDistance) + 50));
    }
    bubble->setPosition(sx, sy);
    bubble->endX = ex;
    bubble->endY = ey;
    bubble->time = u.randomInt(800, 1400);
    bubble->delay = u.randomInt(0, 100);
    // Durations and delays are random, so others may still be rising when this one reports. A
    // count of 0 never calls back.
    if (i == b.numberOfCofettiRequired - 1) bubble->onComplete = b.onComplete;
    bubble->moveBubble();
    bubbles_.push_back(bubble);
  }
}

void BubbleConfetti::stop() {
  // Each bubble's transition belongs to its own tasks, which the group's stop does not cancel.
  for (auto& b : bubbles_) b->stop();
  WidgetGroup::stop();
}

std::shared_ptr<BubbleConfetti> BubbleConfettiModule::init() const {
  return std::shared_ptr<BubbleConfetti>(new BubbleConfetti(context_.runtime, context_.utility));
}

}  // namespace app
