/*
 * Plays the hint as a chain in which each step's completion starts the next: glide, press, ring
 * with fade, then a timer that glides again. The stored points carry the target from the glide to
 * the ring and on to the repeat. Each running step is kept in a handle, so that stopping can break
 * the chain at whatever point it has reached.
 */
#include "app/sceneWidgets/HintHand/HintHand.hpp"

#include <cmath>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/core/Handles.hpp"

namespace app {

std::shared_ptr<HintHand> HintHand::init(const WidgetContext& context, HintHandDef def) {
  std::shared_ptr<HintHand> hand(new HintHand(context, def));
  context.stage.insert(hand);
  return hand;
}

HintHand::HintHand(const WidgetContext& context, HintHandDef def)
    : WidgetGroup(context.runtime), stage_(context.stage), points_(def.points) {
  id = kId;
  // Nearly transparent and without a listener: it gives the hand its extent and blocks nothing.
  square_ = engine::make<engine::Rect>(this, kSquareSize, kSquareSize);
  square_->setFillColor({1, 1, 1, 0.01f});
  picture_ = engine::make<engine::Image>(this, kPicture, kPictureSize, kPictureSize);
  picture_->setPosition(kPictureOffset, kPictureOffset);
  alpha = 0;
}

// Time follows distance, so the hand moves at one speed everywhere: 300 units take 300 / 0.15 =
// 2000 ms.
engine::Ms HintHand::glideMs(double distance) {
  return static_cast<engine::Ms>(std::llround(distance / kGlideSpeed));
}

void HintHand::start(HintPoints points) {
  points_ = points;
  engine::cancelAndReset(handTransition_);
  setPosition(points.startX, points.startY);
  // The previous play left the hand faded out and shrunk to 0.8, so both are restored before it
  // glides again.
  alpha = 1;
  xScale = yScale = 1;
  const double d = Utility::calculateDistance(points.startX, points.startY, points.endX, points.endY);
  if (d == 0) {
    // Nowhere to glide: the press follows at once.
    hideHand();
    return;
  }
  engine::TransitionParams p;
  p.x = points.endX;
  p.y = points.endY;
  p.time = glideMs(d);
  p.easing = engine::easing::linear;
  p.onComplete = [this](engine::DisplayObject&) {
    // The finished glide's handle is cleared before the press begins, so handTransition() is set
    // only for a glide.
    handTransition_.reset();
    hideHand();
  };
  handTransition_ = tasks().to(std::static_pointer_cast<HintHand>(shared_from_this()), p);
}

// One handle serves both halves of the press: the shrink's completion overwrites it with the fade,
// so cancelling it stops whichever half is running.
void HintHand::hideHand() {
  engine::cancelAndReset(hideHandTransition_);
  auto self = std::static_pointer_cast<HintHand>(shared_from_this());
  engine::TransitionParams shrink;
  shrink.xScale = shrink.yScale = kPressScale;
  shrink.time = kPressMs;
  shrink.onComplete = [this, self](engine::DisplayObject&) {
    playFocused();
    engine::TransitionParams fade;
    fade.alpha = 0;
    fade.time = kFadeMs;
    fade.onComplete = [this](engine::DisplayObject&) { hideHandTransition_.reset(); };
    hideHandTransition_ = tasks().to(self, fade);
  };
  hideHandTransition_ = tasks().to(self, shrink);
}

void HintHand::playFocused() {
  removeFocusedCircle();
  circle_ = engine::make<engine::Circle>(&stage_, kRingRadius);
  circle_->id = kRingId;
  circle_->paint.hasFill = false;
  circle_->paint.stroke = engine::Color{1, 1, 1, 1};
  circle_->paint.strokeWidth = kRingStroke;
  circle_->setPosition(points_.endX, points_.endY);
  circle_->xScale = circle_->yScale = kRingStartScale;
  circle_->alpha = 1;
  engine::TransitionParams grow;
  grow.xScale = grow.yScale = kRingEndScale;
  grow.alpha = 0;
  grow.time = kRingMs;
  grow.onComplete = [this](engine::DisplayObject&) {
    focusedCircleTransition_.reset();
    removeFocusedCircle();
    ++playCount_;
    // The count has already risen here: rings one and two give 1 and 2 and set a repeat, while the
    // third gives 3 and ends the series.
    if (playCount_ < kPlays) {
      stopRepeatTimer();
      repeatTimer_ = tasks().timer(kRepeatMs, [this] { start(points_); });
    }
  };
  // The ring belongs to the top level, not to the hand: a hand removed without stop leaves it to
  // finish growing and remove itself. Its transition therefore ends with the ring, not the hand.
  focusedCircleTransition_ = runtime().to(circle_, grow);
}

void HintHand::stopRepeatTimer() {
  if (repeatTimer_) repeatTimer_->cancel();
  repeatTimer_.reset();
}

void HintHand::removeFocusedCircle() {
  if (!circle_) return;
  // The member is emptied before the ring leaves the display, so circle() is already null during
  // removal and a second call does nothing.
  auto ring = std::move(circle_);
  circle_.reset();
  ring->removeSelf();
}

// The transitions and the timer are cancelled before the ring is removed, so no step is left to
// start another one.
void HintHand::stop() {
  engine::cancelAndReset(handTransition_);
  engine::cancelAndReset(hideHandTransition_);
  engine::cancelAndReset(focusedCircleTransition_);
  stopRepeatTimer();
  removeFocusedCircle();
  WidgetGroup::stop();
}

void HintHand::withdraw() {
  stop();
  removeSelf();
}

}  // namespace app
