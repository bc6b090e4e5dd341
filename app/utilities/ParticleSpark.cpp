#include "app/utilities/ParticleSpark.hpp"

#include <algorithm>

namespace app {

namespace {
constexpr float kFramesOfLife = 2000.0f * 30.0f / 1000.0f;  // the colour changes once a frame
}

engine::EmitterDef ParticleSpark::sparkSettings() const {
  engine::EmitterDef d;
  d.texture = "assets/spark.png";
  d.width = d.height = 64;
  d.rate = 15 * 30;  // 15 a frame
  d.duration = 150;
  d.life = 2000;
  d.speed = 200;
  d.speedVariation = 65;
  d.acceleration = -1 * 30;  // one unit a second slower every frame
  d.angleSpread = 360;
  d.emissionRadius = 30;
  d.sizeStart = 0.1f;
  d.sizeVariation = 0.2f;
  d.sizeEnd = d.sizeStart + 0.5f * 2.0f;  // grows 0.5 a second over its two seconds
  d.gravityX = d.gravityY = 0;
  d.alignToDirection = true;
  d.rotationSpread = 360;
  d.additive = true;
  engine::Color start = startColor_.value_or(engine::Color{1, 1, 1, 1});
  start.a = 1;
  auto end = [&](float from, float change) { return std::clamp(from + change * kFramesOfLife, 0.0f, 1.0f); };
  d.colorStart = start;
  d.colorEnd = {end(start.r, changeColor_.r), end(start.g, changeColor_.g), end(start.b, changeColor_.b), 0};
  return d;
}

engine::EmitterPtr ParticleSpark::onStartParticleSpark(float x, float y, const std::string& emitterName) {
  // The settings are defined anew for every burst, so colour changes apply to the next one.
  effects_.define(kParticle, sparkSettings());
  auto e = effects_.start(kParticle, layer_, x, y);
  if (e) e->id = emitterName;
  return e;
}

void ParticleSpark::onSetColor(float r, float g, float b) {
  startColor_ = engine::Color{r, g, b, 1};
}

void ParticleSpark::onSetChangeColor(float r, float g, float b) {
  changeColor_ = {r, g, b, 0};
}

void ParticleSpark::onDestroy() {
  effects_.remove(kParticle);
}

}  // namespace app
