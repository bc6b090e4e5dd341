/*
 * Throws bursts of small pictures that fly to random end points and fade on the way.
 * ConfettiParticles::start picks each particle's picture, size, timing and path from the burst's
 * direction, inserts it and calls move, which runs the flight on the particle's own tasks. The
 * group keeps its particles after they land, so its list grows with each burst, and stop has to go
 * through them one by one.
 */
#include "app/utilities/ConfettiParticles.hpp"

#include <cmath>
#include <numbers>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

namespace {
int whole(float v) {
  return static_cast<int>(std::lround(v));
}
}  // namespace

ConfettiParticle::ConfettiParticle(engine::Runtime& rt, std::string picture, float w, float h)
    : engine::Image(std::move(picture), w, h), tasks_(rt, this) {
  xScale = yScale = startScale;
  alpha = 0;
}

// Needs a particle owned by a shared_ptr, with its end point, time and delay already set. The
// callbacks hold weak pointers because the particle owns the tasks that hold them.
void ConfettiParticle::move() {
  std::weak_ptr<ConfettiParticle> weak = std::static_pointer_cast<ConfettiParticle>(shared_from_this());
  const engine::Ms t = time;
  engine::TransitionParams p;
  p.x = endX;
  p.y = endY;
  p.rotation = endRotation;
  p.xScale = p.yScale = endScale;
  p.time = t;
  p.delay = delay;
  p.onStart = [weak, t](engine::DisplayObject&) {
    auto self = weak.lock();
    if (!self) return;
    self->alpha = 1;
    // Counted from the end of the delay: a 1000 ms flight stays opaque for 750 ms and fades over
    // the last 250.
    self->tasks_.timer(std::llround(0.75 * static_cast<double>(t)), [weak, t] {
      auto self = weak.lock();
      if (!self) return;
      engine::TransitionParams fade;
      fade.alpha = 0.01f;
      fade.time = std::llround(0.25 * static_cast<double>(t));
      self->tasks_.to(self, fade);
    });
  };
  p.onComplete = [weak](engine::DisplayObject&) {
    auto self = weak.lock();
    if (!self) return;
    // Taken out before the call so it runs at most once. self keeps the particle alive even if the
    // callback drops the group.
    auto done = std::move(self->onComplete);
    self->onComplete = nullptr;
    if (done) done();
    self->stop();
  };
  tasks_.to(shared_from_this(), std::move(p));
}

void ConfettiParticle::stop() {
  alpha = 0;
  tasks_.cancelAll();
}

std::string ConfettiParticles::picture(ConfettiType type) {
  switch (type) {
    case ConfettiType::ColouredConfetti:
      return "assets/congratulations/confetti_images/" + std::to_string(utility_.randomInt(1, 25)) + ".png";
    case ConfettiType::Stars:
      return "assets/congratulations/stars/star.png";
    case ConfettiType::Fruits:
      return "assets/congratulations/fruit_" + std::to_string(utility_.randomInt(1, 11)) + "_3.png";
    case ConfettiType::GiftPack:
      return "assets/congratulations/gift_" + std::to_string(utility_.randomInt(1, 9)) + "_2.png";
  }
  return {};
}

const std::vector<ConfettiParticlePtr>& ConfettiParticles::start(const ConfettiBurst& b) {
  // The longest random wait before a particle sets off, in ms; Circular and None keep 500.
  int largestDelay = 500;
  if (b.direction == BurstDirection::Upward) largestDelay = 800;
  if (b.direction == BurstDirection::LeftToRight) largestDelay = 2000;
  Utility& u = utility_;
  for (int i = 0; i < b.numberOfCofettiRequired; ++i) {
    std::string pic = picture(b.confettiType);
    float w = static_cast<float>(u.randomInt(15, 30));
    float h = static_cast<float>(u.randomInt(15, 30));
    auto p = std::make_shared<ConfettiParticle>(runtime(), std::move(pic), w, h);
    insert(p);
    p->time = u.randomInt(800, 1400);
    p->delay = u.randomInt(0, largestDelay);
    float sx = b.x, sy = b.y, ex = b.x, ey = b.y, rotation = 0;
    switch (b.direction) {
      case BurstDirection::Upward:
        sx = b.x + static_cast<float>(u.randomInt(-10, 10));
        // The start lies a quarter of y further down the axis: y 400 starts at 500 and, with
        // yDistance 120, ends between 230 and 399.
        sy = b.y + 0.25f * b.y;
        ex = b.x + static_cast<float>(u.randomInt(-whole(b.xDistance), whole(b.xDistance)));
        ey = b.y - static_cast<float>(u.randomInt(1, whole(b.yDistance) + 50));
        break;
      case BurstDirection::Circular: {
        rotation = static_cast<float>(u.randomInt(100, 200));
        // xDistance is the low end of the radius and yDistance the high end, so 60 and 120 land
        // particles 60 to 120 from the point.
        double r = u.randomInt(whole(b.xDistance), whole(b.yDistance));
        double a = u.randomFraction() * 2 * std::numbers::pi;
        ex = b.x + static_cast<float>(r * std::cos(a));
        ey = b.y + static_cast<float>(r * std::sin(a));
        break;
      }
      case BurstDirection::LeftToRight:
        // The spreads are not used here. For y 400 the start is 440 to 480, and the flight goes
        // 150 to 300 along x and up to 80 either way in y.
        sy = static_cast<float>(u.randomInt(whole(b.y + 0.1f * b.y), whole(b.y + 0.2f * b.y)));
        ex = static_cast<float>(u.randomInt(whole(sx + 150), whole(sx + 300)));
        ey = static_cast<float>(u.randomInt(whole(sy - 80), whole(sy + 80)));
        break;
      case BurstDirection::None:
        break;
    }
    p->setPosition(sx, sy);
    p->endX = ex;
    p->endY = ey;
    p->endRotation = rotation;
    // Only the last particle carries the completion; with a count of 0 there is none, and it is
    // not called.
    if (i == b.numberOfCofettiRequired - 1) p->onComplete = b.onComplete;
    p->move();
    particles_.push_back(p);
  }
  return particles_;
}

void ConfettiParticles::stop() {
  // Each particle's work is in its own tasks, so it is stopped here before the group's.
  for (auto& p : particles_) p->stop();
  WidgetGroup::stop();
}

std::shared_ptr<ConfettiParticles> ConfettiParticlesModule::init() const {
  return std::shared_ptr<ConfettiParticles>(new ConfettiParticles(context_.runtime, context_.utility));
}

}  // namespace app
