#pragma once
// Sparks at a point: a short burst of additive-blended sparks flying out in all directions,
// about two seconds long, that removes itself (the caller keeps and cleans nothing). The learning
// activities play two at the touch point for a right answer:
//
//   s.particleSpark->onStartParticleSpark(x, y, "spark_1");
//   s.particleSpark->onStartParticleSpark(x, y, "spark_2");

#include <memory>
#include <optional>
#include <string>

#include "engine/effects/Emitter.hpp"

namespace app {

class ParticleSpark {
 public:
  static constexpr const char* kParticle = "Spark";

  // Bursts go into `layer` (the stage, so that they lie above the screen).
  ParticleSpark(engine::Runtime& rt, engine::Group& layer, uint32_t seed)
      : layer_(layer), effects_(rt, seed) {}

  // Starts one burst at (x, y) on the layer; the emitter carries the given name as its id.
  engine::EmitterPtr onStartParticleSpark(float x, float y, const std::string& emitterName);
  // The start colour, and its change per frame, of the bursts that follow.
  void onSetColor(float r, float g, float b);
  void onSetChangeColor(float r, float g, float b);
  // Deletes the particle settings; bursts already out finish by themselves.
  void onDestroy();

  // The settings of the "Spark" particle for the current colours.
  engine::EmitterDef sparkSettings() const;
  engine::ParticleEffects& effects() { return effects_; }

 private:
  engine::Group& layer_;
  engine::ParticleEffects effects_;
  std::optional<engine::Color> startColor_;
  engine::Color changeColor_{-0.01f, -0.01f, -0.01f, 0};
};

}  // namespace app
