/*
 * Animates the kids and vans as chains of transitions: each step's completion starts the next, and
 * the last calls the caller's callback. The kid's pulse and the van's rocking are loops whose
 * halves start each other, so they run until the half in progress is cancelled. Confetti groups
 * are made on first use and are stopped and removed along with their piece. Between trips,
 * sendToWaiting and wait end what is still running before they reset scale and place, so one
 * object serves many rounds.
 */
#include "app/sceneWidgets/ColorRoadTrip/RoadTripPieces.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ConfettiParticles.hpp"

namespace app {

namespace {
// Callbacks are optional, and calling an empty std::function throws.
void call(const std::function<void()>& f) {
  if (f) f();
}
}  // namespace

std::shared_ptr<Kid> Kid::init(const WidgetContext& context, KidDef def) {
  return std::shared_ptr<Kid>(new Kid(context, std::move(def)));
}

Kid::Kid(const WidgetContext& context, KidDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  // Feet on the group's origin.
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  // A picture 190 high gets its middle at -95, which puts its lower edge at 0; scaling then leaves
  // the feet where they stand.
  picture_->y = -0.5f * def_.data.height;
  xScale = yScale = 0.01f;
}

ConfettiParticles& Kid::confetti() {
  // Its bursts are placed in the bench's frame, beside the kid rather than inside it, so the
  // kid's own scale does not shrink them.
  if (!confetti_) confetti_ = ConfettiParticlesModule(context_).init();
  // Attached on use rather than in the constructor, because the kid has no parent until its owner
  // inserts it.
  if (!confetti_->parent() && parent()) parent()->insert(confetti_);
  return *confetti_;
}

void Kid::growIn(engine::Ms delay, std::function<void()> done) {
  // The pulse drives the same two scales as the growth, so it has to end first.
  stopPulse();
  xScale = yScale = 0.01f;
  alpha = 1;
  tasks().to(shared_from_this(), {.xScale = normalScale,
                                  .yScale = normalScale,
                                  .time = 500,
                                  .delay = delay,
                                  .onStart =
                                      [this](engine::DisplayObject&) {
                                        confetti().toFront();
                                        // In the parent's frame the kid's y is its feet: with y
                                        // 500 and height 190 the burst starts at 405, the middle
                                        // of the full-grown picture.
                                        confetti().start({.x = x,
                                                          .y = y - 0.5f * def_.data.height,
                                                          .xDistance = 60,
                                                          .yDistance = 80,
                                                          .direction = BurstDirection::Upward,
                                                          .confettiType = ConfettiType::ColouredConfetti,
                                                          .numberOfCofettiRequired = 50,
                                                          .onComplete = {}});
                                      },
                                  .onComplete =
                                      [this, done = std::move(done)](engine::DisplayObject&) {
                                        // The pulse starts before done is called, so the callback
                                        // is free to stop it.
                                        pulse();
                                        call(done);
                                      }});
}

void Kid::pulse() {
  // Ending the old loop first keeps two pulses from running on one kid when this is called twice.
  stopPulse();
  beat(true);
}

// Each half, on completion, starts the opposite one and stores it in pulse_. The handle therefore
// names the half now running, and cancelling it breaks the loop.
void Kid::beat(bool up) {
  const float s = up ? 1.1f : normalScale;
  pulse_ =
      tasks().to(shared_from_this(),
                 {.xScale = s, .yScale = s, .time = 600, .onComplete = [this, up](auto&) { beat(!up); }});
}

void Kid::stopPulse() {
  if (pulse_) pulse_->cancel();
  pulse_.reset();
}

void Kid::flyBack(float tx, float ty, std::function<void()> done) {
  // A dragged kid is enlarged to upScale; it drops to normal size at once and only its position is
  // animated. The pulse is left to the caller's done.
  xScale = yScale = normalScale;
  tasks().to(shared_from_this(),
             {.x = tx, .y = ty, .time = 200, .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

// Takes the kid above its seat, then down into it. With the van's middle at y 300 and a kid 190
// high, the feet go to 300 + 95 - 200 = 195, then to 300 + 95 - 42.5 = 352.5. The picture's middle
// ends at 257.5, which is kSeatY from the van's middle, so the image driveOff puts in the window
// matches this place.
void Kid::moveIntoSeat(float sx, float sy, std::function<void()> raised, std::function<void()> done) {
  const float half = 0.5f * def_.data.height;
  tasks().to(shared_from_this(),
             {.x = sx,
              .y = sy + half - 200,
              .time = 380,
              .easing = engine::easing::outCirc,
              .onComplete = [this, sx, sy, half, raised = std::move(raised), done = std::move(done)](auto&) {
                // Called between the two legs, while the kid is at the top, so the caller can
                // change the stacking before the kid sinks into the van.
                call(raised);
                tasks().to(shared_from_this(), {.x = sx,
                                                .y = sy + half - 42.5f,
                                                .xScale = normalScale,
                                                .yScale = normalScale,
                                                .time = 350,
                                                .easing = engine::easing::outCirc,
                                                .onComplete = [done](auto&) { call(done); }});
              }});
}

void Kid::sendToWaiting() {
  stopPulse();
  // A transition still running would overwrite the scale and position set below. The kid is hidden
  // by its tiny scale, not by isVisible, so growIn has only to scale it up again.
  runtime().cancelTransitions(this);
  isEnabled = false;
  alpha = 1;
  xScale = yScale = 0.01f;
  setPosition(basicX, basicY);
}

void Kid::stop() {
  stopPulse();
  WidgetGroup::stop();
  // The confetti hangs in the kid's parent, not in the kid, so it has to be ended and removed
  // separately.
  if (confetti_) {
    confetti_->stop();
    confetti_->removeSelf();
  }
}

std::shared_ptr<Bus> Bus::init(const WidgetContext& context, BusDef def) {
  return std::shared_ptr<Bus>(new Bus(context, std::move(def)));
}

Bus::Bus(const WidgetContext& context, BusDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  isVisible = false;
}

ConfettiParticles& Bus::confetti() {
  if (!confetti_) confetti_ = ConfettiParticlesModule(context_).init();
  // Unlike the kid's, this confetti is a child of the van and so travels with it.
  if (!confetti_->parent()) insert(confetti_);
  return *confetti_;
}

// Only x is animated, so the van must already stand at its driving height. The squash in width
// starts after the arrival, and done waits until the width is back at 1.
void Bus::driveIn(float tx, std::function<void()> done) {
  isVisible = true;
  tasks().to(shared_from_this(),
             {.x = tx,
              .time = 1500,
              .easing = engine::easing::inOutSine,
              .onComplete = [this, done = std::move(done)](auto&) {
                tasks().to(shared_from_this(),
                           {.xScale = 0.9f, .time = 60, .onComplete = [this, done](auto&) {
                              tasks().to(
                                  shared_from_this(),
                                  {.xScale = 1, .time = 60, .onComplete = [done](auto&) { call(done); }});
                            }});
              }});
}

void Bus::scaleUp() {
  // The out-back easing overshoots, so the width passes 1.1 before the transition ends; a repeated
  // call in that stretch lets it settle instead of restarting it.
  if (scale_ && scale_->active() && xScale >= 1.1f) return;
  if (scale_) scale_->cancel();
  scale_ = tasks().to(shared_from_this(),
                      {.xScale = 1.1f, .yScale = 1.1f, .time = 15, .easing = engine::easing::outBack});
}

void Bus::scaleDown() {
  // Every move of a kid out of reach lands here, and a van at rest needs no new transition. The
  // check for an active one matters because a growth that has just begun can still read as scale
  // 1.
  if (xScale == 1 && yScale == 1 && !(scale_ && scale_->active())) return;
  if (scale_) scale_->cancel();
  scale_ = tasks().to(shared_from_this(),
                      {.xScale = 1, .yScale = 1, .time = 15, .easing = engine::easing::outBack});
}

void Bus::bounce(std::function<void()> done) {
  // A highlight still running would pull at the same scales as the bounce.
  if (scale_) scale_->cancel();
  confetti().toFront();
  confetti().start({.x = 0,
                    .y = 0,
                    .xDistance = 150,
                    .yDistance = 150,
                    .direction = BurstDirection::Circular,
                    .confettiType = ConfettiType::ColouredConfetti,
                    .numberOfCofettiRequired = 100,
                    .onComplete = {}});
  tasks().to(shared_from_this(), {.xScale = 1.1f,
                                  .yScale = 1.1f,
                                  .time = 200,
                                  .easing = engine::easing::outBack,
                                  .onComplete = [this, done = std::move(done)](auto&) {
                                    tasks().to(shared_from_this(),
                                               {.xScale = 1,
                                                .yScale = 1,
                                                .time = 190,
                                                .easing = engine::easing::outBack,
                                                .onComplete = [done](auto&) { call(done); }});
                                  }});
}

// Two clocks start together: the confetti stream begins at 1400 ms, and the drive begins at 1550
// and ends at 5750. The van must stay in place until the end, since done is what tells the caller
// it has gone.
void Bus::driveOff(float tx, std::function<void()> cheer, std::function<void()> done) {
  // The van's own kid, where the delivered one sat, behind the van picture.
  seatedKid_ = engine::make<engine::Image>(this, def_.kidData.path, def_.kidData.width, def_.kidData.height);
  seatedKid_->setPosition(kSeatX, kSeatY);
  seatedKid_->toBack();
  confetti().toFront();
  stream_ = tasks().timer(1400, [this] {
    confetti().start({.x = 300,
                      .y = 66.5f,
                      .xDistance = 150,
                      .yDistance = 150,
                      .direction = BurstDirection::LeftToRight,
                      .confettiType = ConfettiType::ColouredConfetti,
                      .numberOfCofettiRequired = 500,
                      .onComplete = {}});
  });
  tasks().to(shared_from_this(), {.x = tx,
                                  .time = 4200,
                                  .delay = 1550,
                                  .onStart =
                                      [this, cheer = std::move(cheer)](auto&) {
                                        // The height is read when the drive begins, not when it is
                                        // requested, and is the level to which the rocking
                                        // returns.
                                        rockBase_ = y;
                                        rock(true);
                                        call(cheer);
                                      },
                                  .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

// Each half takes 315 ms: from a base of 500 the van rises to 465 and comes back. Only y is
// touched, so it runs alongside the drive in x.
void Bus::rock(bool up) {
  rock_ = tasks().to(shared_from_this(), {.y = up ? rockBase_ - kRockRise : rockBase_,
                                          .time = kRockMs / 2,
                                          .onComplete = [this, up](auto&) { rock(!up); }});
}

void Bus::clearTrip() {
  // A held rock_ means that rockBase_ was set on this trip. Without this test, a van that never
  // rocked would be moved to a stale height. Resetting the handles makes a second call harmless.
  if (rock_) {
    rock_->cancel();
    rock_.reset();
    y = rockBase_;
  }
  if (stream_) stream_->cancel();
  stream_.reset();
  if (seatedKid_) seatedKid_->removeSelf();
  seatedKid_.reset();
}

void Bus::wait(float wx, float wy) {
  // This comes before the placement because it puts y back to the rocking's base, which would
  // otherwise replace the waiting height.
  clearTrip();
  WidgetGroup::stop();
  // A fresh confetti group for the next trip: a spent one keeps every particle it made.
  if (confetti_) {
    confetti_->stop();
    confetti_->removeSelf();
    confetti_.reset();
  }
  xScale = yScale = 1;
  setPosition(wx, wy);
  isVisible = false;
}

void Bus::stop() {
  WidgetGroup::stop();
  // With the handle dropped, a later clearTrip leaves the van's height alone.
  rock_.reset();
  stream_.reset();
  if (confetti_) {
    confetti_->stop();
    confetti_->removeSelf();
  }
}

}  // namespace app
