#pragma once
// `confettiParticles`: bursts of confetti, stars, fruits or gift packs at a point, flying upward,
// out in a circle or from left to right, to reward a right answer. The module makes burst groups
// (`init`); the caller inserts a group where the effect belongs, starts bursts in it, stops it
// and removes it with its screen.
//
//   auto burst = s.confettiParticles->init();
//   scene.view->insert(burst);
//   burst->start({.x = 400, .y = 300, .xDistance = 60, .yDistance = 120,
//                 .direction = BurstDirection::Circular, .numberOfCofettiRequired = 30,
//                 .onComplete = {}});

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

class Utility;
struct WidgetContext;

// How the particles of a burst travel; None leaves each at the burst's point.
enum class BurstDirection { None, Upward, Circular, LeftToRight };
enum class ConfettiType { ColouredConfetti, Stars, Fruits, GiftPack };

struct ConfettiBurst {
  float x = 0, y = 0;                  // the burst's point
  float xDistance = 0, yDistance = 0;  // spreads; Circular draws its radius between the two
  BurstDirection direction = BurstDirection::None;
  ConfettiType confettiType = ConfettiType::ColouredConfetti;
  int numberOfCofettiRequired = 0;
  // Called once, when the particle made last has ended its flight (others may still fly).
  std::function<void()> onComplete;
};

// One particle: made at scale 0.3 and invisible; `move` waits its delay, then flies it to its
// end point, turning it and growing it to scale 1, visible at once and fading over its last
// quarter.
class ConfettiParticle : public engine::Image {
 public:
  // Its flight, fade timer and fade are its own: they end with it, and with its group.
  ConfettiParticle(engine::Runtime& rt, std::string picture, float w, float h);

  float startScale = 0.3f, endScale = 1;
  engine::Ms time = 0, delay = 0;
  float endX = 0, endY = 0, endRotation = 0;
  std::function<void()> onComplete;

  void move();
  // Hides it (alpha 0) and cancels its flight, fade timer and fade; onComplete is not called.
  void stop();
  const engine::Tasks& tasks() const { return tasks_; }

 private:
  engine::Tasks tasks_;
};
using ConfettiParticlePtr = std::shared_ptr<ConfettiParticle>;

class ConfettiParticles : public WidgetGroup {
 public:
  ~ConfettiParticles() override { stop(); }

  // Adds one burst; gives every particle the group has made so far, oldest first.
  const std::vector<ConfettiParticlePtr>& start(const ConfettiBurst& burst);
  using WidgetGroup::start;
  // Hides and stops every particle made so far; they stay in the group until it is removed.
  void stop() override;

  const std::vector<ConfettiParticlePtr>& particles() const { return particles_; }

 private:
  friend class ConfettiParticlesModule;
  ConfettiParticles(engine::Runtime& rt, Utility& utility) : WidgetGroup(rt), utility_(utility) {}
  std::string picture(ConfettiType type);
  Utility& utility_;
  std::vector<ConfettiParticlePtr> particles_;
};

// The module bound as `confettiParticles`.
class ConfettiParticlesModule {
 public:
  explicit ConfettiParticlesModule(const WidgetContext& context) : context_(context) {}
  std::shared_ptr<ConfettiParticles> init() const;

 private:
  const WidgetContext& context_;
};

}  // namespace app
