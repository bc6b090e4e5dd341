/*
 * Plays bursts of tinted circles that spiral out from a point and fade. A CircleBurst creates its
 * circles hidden, then step advances them on each frame, and the fade of the last one leads to
 * finish, which reports completion and stops the burst. CirclesCirculerAnimation starts any number
 * of such bursts and keeps them, finished ones included, until its own stop.
 */
#include "app/utilities/CirclesCirculerAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

// While a burst runs, the new count and position are ignored. At least one circle is needed,
// because the last one's fade is what ends the burst.
void CircleBurst::start(const CircleBurstOptions& o) {
  onComplete_ = o.onComplete;
  if (runtimeStarted_) return;
  reset();
  getCircleToMoveRandomPoint(o.numOfCircle, o.x, o.y);
  runtimeStarted_ = true;
  tasks().everyFrame([this](engine::Ms) { step(); });
}

void CircleBurst::getCircleToMoveRandomPoint(int count, float x, float y) {
  Utility& u = utility_;
  for (int i = 1; i <= count; ++i) {
    Circle c;
    c.obj = engine::make<engine::Group>(this);
    c.obj->isVisible = false;
    auto pic = engine::make<engine::Image>(c.obj.get(), kPicture, 20.0f, 20.0f);
    pic->setPosition(x + static_cast<float>(u.randomInt(-6, 6)), y + static_cast<float>(u.randomInt(-6, 6)));
    float r = static_cast<float>(u.randomFraction());
    float g = static_cast<float>(u.randomFraction());
    float b = static_cast<float>(u.randomFraction());
    pic->tint = {r, g, b, 1};
    c.startCount = i;
    // Staggers the departures: circle 1 starts at count 1 and moves on the first frame, while
    // circle 25 must get from 25 past 47.5 and moves on the 23rd.
    c.randomStart = 1.9f * static_cast<float>(i);
    c.endRadius = u.randomInt(25, 55);
    // Scales the orbit as well as the radius: end radius 40 gives a distance of 40, but 25 gives
    // about 16 and 55 about 76.
    c.deltaX = static_cast<float>(c.endRadius) / 40.0f;
    c.randomAngle = u.randomInt(0, 360);
    c.startTime = static_cast<float>(u.randomInt(500, 900));
    circles_.push_back(std::move(c));
  }
}

void CircleBurst::step() {
  for (size_t i = 0; i < circles_.size(); ++i) {
    Circle& c = circles_[i];
    ++c.startCount;
    if (static_cast<float>(c.startCount) < c.randomStart) continue;
    const float end = static_cast<float>(c.endRadius);
    // Larger circles grow slightly slower: end radius 40 gives 3.55 per frame, so it is reached on
    // the 12th.
    float stepBy = std::max(0.0f, 4.0f - (end - 0.85f * end) * 0.075f);
    float r = std::min(c.startRadius + stepBy, end);
    c.startRadius = r;
    // startTime serves as an angle: 7 more per frame, divided by 4, turns the circle 1.75 degrees.
    double a = -std::fmod(c.startTime / 4.0 + c.randomAngle, 360.0) * std::numbers::pi / 180.0;
    c.obj->setPosition(static_cast<float>(r * std::cos(a) * c.deltaX),
                       static_cast<float>(r * std::sin(a) * c.deltaX));
    // radiusFixed lets the fade start only once, while the circle keeps turning at full radius.
    if (r >= end && !c.radiusFixed) {
      c.radiusFixed = true;
      engine::TransitionParams fade;
      fade.alpha = 0;
      fade.time = utility_.randomInt(1000, 1200);
      // Completion hangs on the circle made last. Fade times vary, so others may still be fading
      // when finish removes them.
      if (i + 1 == circles_.size()) {
        std::weak_ptr<CircleBurst> weak = std::static_pointer_cast<CircleBurst>(shared_from_this());
        fade.onComplete = [weak](engine::DisplayObject&) {
          if (auto self = weak.lock()) self->finish();
        };
      }
      tasks().to(c.obj, std::move(fade));
    }
    c.obj->isVisible = true;
    c.startTime += 7;
  }
}

void CircleBurst::finish() {
  auto keep = shared_from_this();  // the completion may stop and drop the whole group
  // A copy, so the running function survives if it replaces onComplete_.
  auto done = onComplete_;
  if (done) done();
  stop();
}

void CircleBurst::stop() {
  WidgetGroup::stop();
  for (auto& c : circles_) c.obj->removeSelf();
  circles_.clear();
  runtimeStarted_ = false;
}

void CircleBurst::reset() {
  stop();
}

CirclesCirculerAnimation::CirclesCirculerAnimation(const WidgetContext& context)
    : WidgetGroup(context.runtime), context_(context) {}

std::shared_ptr<CirclesCirculerAnimation> CirclesCirculerAnimation::multipleInit(
    const WidgetContext& context) {
  return std::shared_ptr<CirclesCirculerAnimation>(new CirclesCirculerAnimation(context));
}

std::shared_ptr<CircleBurst> CirclesCirculerAnimation::singleInit(const WidgetContext& context) {
  return std::shared_ptr<CircleBurst>(new CircleBurst(context.runtime, context.utility));
}

std::shared_ptr<CircleBurst> CirclesCirculerAnimation::start(const CircleBurstOptions& o) {
  auto burst = singleInit(context_);
  insert(burst);
  bursts_.push_back(burst);
  burst->start(o);
  return burst;
}

void CirclesCirculerAnimation::stop() {
  // The list is emptied before the bursts are stopped, so a nested stop does not handle them
  // twice.
  auto bursts = std::move(bursts_);
  bursts_.clear();
  for (auto& b : bursts) {
    b->stop();
    b->removeSelf();
  }
  WidgetGroup::stop();
}

}  // namespace app
