/*
 * Animates one bubble and judges the taps on it. scaleUpBubble fades the body in and grows it,
 * then starts an endless drift and a single idle timer that leads to three pulses of the picture.
 * Scale, drift, pulse and timer have their own handles, so they run side by side and stop
 * separately. A tap counts while gate_ is open and is compared with answer_, which has to be set
 * through getQuestionIndexValue first. The tap's results go out as phases, and whoever receives
 * them is expected to call scaleDownBubble.
 */
#include "app/sceneWidgets/SmartQuest/BubbleObject.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

namespace {
// Works for transition and timer handles alike. The handle is left empty, so cancelling twice or
// before anything started does nothing.
template <class H>
void cancel(H& h) {
  if (h) h->cancel();
  h.reset();
}
}  // namespace

std::shared_ptr<BubbleObject> BubbleObject::init(const WidgetContext& context, BubbleObjectDef def) {
  return std::shared_ptr<BubbleObject>(new BubbleObject(context, std::move(def)));
}

BubbleObject::BubbleObject(const WidgetContext& context, BubbleObjectDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  body_ = engine::make<engine::Group>(this);
  const auto w = static_cast<float>(def_.width);
  engine::make<engine::Image>(body_.get(), kBubble, w, w);
  // The picture keeps a margin of 50 on each side: a bubble 200 wide holds a picture of 100, and
  // one 300 wide a picture of 200.
  picture_ = engine::make<engine::Image>(body_.get(), def_.cImagPath, w - 100, w - 100);
  body_->xScale = body_->yScale = 0.01f;
  body_->alpha = 0;
  body_->addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
  confetti_ = ConfettiParticlesModule(context).init();
}

void BubbleObject::send(const char* phase) {
  if (def_.callback) def_.callback(PhaseEvent{phase, this});
}

bool BubbleObject::onTouch(const engine::TouchEvent& e) {
  if (!gate_ || e.phase != engine::TouchEvent::Ended) return false;
  // answer_ starts at 0 while the controller numbers items from 1, so without a question its
  // bubbles would take any tap as wrong. A wrong tap leaves the gate open for another try.
  if (def_.detectBubbleImgValue != answer_) {
    send(kPlayWrongVoice);
    return true;
  }
  // Goes out first because the controller answers it by closing the gates and starting the shrink,
  // before the praise is asked for.
  send(kSetBubbleTouch);
  // Closes this bubble's gate even when no callback is set.
  gate_ = false;
  confettiOnRightAns(body_->x, body_->y);
  send(kStopTimer);
  send(kPlayCorrectVoice);
  return true;
}

void BubbleObject::scaleUpBubble(std::function<void()> grown) {
  stopBubbleTrans();
  scale_ = tasks().to(body_, {.alpha = 1,
                              .time = 10,
                              .delay = 1000,
                              .easing = engine::easing::inOutSine,
                              .onComplete = [this, grown = std::move(grown)](auto&) mutable {
                                // Takes over scale_ from the finished fade, so one cancel stops
                                // the entrance in either stage; grown, the drift and the idle
                                // timer then never start.
                                scale_ = tasks().to(body_, {.xScale = kGrown,
                                                            .yScale = kGrown,
                                                            .time = 1000,
                                                            .easing = engine::easing::inOutSine,
                                                            .onComplete = [this, grown](auto&) {
                                                              scale_.reset();
                                                              if (grown) grown();
                                                              moveBubble();
                                                              setScaleAnimationTimer();
                                                            }});
                              }});
}

void BubbleObject::moveBubble() {
  Utility& u = context_.utility;
  // The targets are positions around the group's origin, not offsets from where the body is now,
  // so repeated moves cannot carry it away from its slot. Each move starts the next until drift_
  // is cancelled.
  drift_ = tasks().to(body_, {.x = static_cast<float>(u.randomInt(-40, 40)),
                              .y = static_cast<float>(u.randomInt(-75, 75)),
                              .time = 2000,
                              .easing = engine::easing::inOutSine,
                              .onComplete = [this](auto&) { moveBubble(); }});
}

void BubbleObject::setScaleAnimationTimer() {
  // A second call starts the 5000 ms wait afresh instead of leaving two timers running.
  cancel(idle_);
  idle_ = tasks().timer(kIdlePulse, [this] {
    idle_.reset();
    ++pulses_;
    blinkObjectInsideBubble(3);
  });
}

// Three pulses of the picture: to 1.2 in 500 ms and back in 500 ms.
void BubbleObject::blinkObjectInsideBubble(int left) {
  // Counts down 3, 2, 1 and ends at 0, which makes three pulses of 1000 ms each. pulse_ follows
  // whichever half is running, so it can be cancelled at any point.
  if (left == 0) return;
  pulse_ = tasks().to(
      picture_, {.xScale = 1.2f, .yScale = 1.2f, .time = 500, .onComplete = [this, left](auto&) {
                   pulse_ = tasks().to(
                       picture_, {.xScale = 1, .yScale = 1, .time = 500, .onComplete = [this, left](auto&) {
                                    pulse_.reset();
                                    blinkObjectInsideBubble(left - 1);
                                  }});
                 }});
}

void BubbleObject::stopblinkObjTimer() {
  cancel(idle_);
  cancel(pulse_);
}

void BubbleObject::scaleDownBubble() {
  // A growth still running would work against the shrink on the same scale, and its end would
  // start the drift and idle timer again.
  cancel(scale_);
  scale_ = tasks().to(body_, {.xScale = 0.01f,
                              .yScale = 0.01f,
                              .time = 500,
                              .easing = engine::easing::inOutSine,
                              .onComplete = [this](auto&) {
                                // Emptied first, so the stopBubbleTrans below ends just the drift
                                // and does not cancel the transition whose callback this is.
                                scale_.reset();
                                body_->isVisible = false;
                                gate_ = false;
                                stopBubbleTrans();
                              }});
}

void BubbleObject::confettiOnRightAns(float x, float y) {
  // Confetti joins the group and not the body, so it neither shrinks nor hides with it. The body's
  // x and y are coordinates in that same group.
  insert(confetti_);
  confetti_->start(ConfettiBurst{.x = x,
                                 .y = y,
                                 .xDistance = 100,
                                 .yDistance = 100,
                                 .direction = BurstDirection::Circular,
                                 .confettiType = ConfettiType::ColouredConfetti,
                                 .numberOfCofettiRequired = 100,
                                 .onComplete = {}});
}

void BubbleObject::stopBubbleTrans() {
  cancel(scale_);
  cancel(drift_);
}

void BubbleObject::stop() {
  gate_ = false;
  confetti_->stop();
  stopblinkObjTimer();
  stopBubbleTrans();
  WidgetGroup::stop();
}

}  // namespace app
