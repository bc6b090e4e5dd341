/*
 * Computes the easing curves and finds them by name. Most families have one hand-written "in"
 * curve, from which the templates derive the out, in-out and out-in forms by mirroring and
 * halving; bounce starts from its "out" curve instead. The functions hold no state, and byName()
 * wraps the chosen one in an Easing.
 */
#include "engine/core/Easing.hpp"

#include <cmath>
#include <map>

namespace engine::easing {
namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far inBack pulls back before moving forward: its lowest value is about -0.1, near t =
// 0.42.
constexpr float kBack = 1.70158f;

// Builds the in-out and out-in forms from an "in" curve.
template <float (*In)(float)>
float inOut(float t) {
  // Runs the curve at double speed in the first half and its mirror image in the second. With
  // inQuad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5.
  return t < 0.5f ? In(t * 2) * 0.5f : 1 - In((1 - t) * 2) * 0.5f;
}
template <float (*In)(float)>
float outOf(float t) {
  // Turns the curve by half a turn, so a slow start becomes a slow end: with inQuad, 0.25 gives 1
  // - 0.75 * 0.75 = 0.4375.
  return 1 - In(1 - t);
}
template <float (*In)(float)>
float outIn(float t) {
  // Slows down towards the middle and speeds up after it: with inQuad, 0.25 gives 0.375 and 0.75
  // gives 0.625.
  return t < 0.5f ? outOf<In>(t * 2) * 0.5f : 0.5f + In(t * 2 - 1) * 0.5f;
}
}  // namespace

float linear(float t) {
  return t;
}
float inQuad(float t) {
  return t * t;
}
float inQuart(float t) {
  return t * t * t * t;
}
float outQuad(float t) {
  return outOf<inQuad>(t);
}
float inOutQuad(float t) {
  return inOut<inQuad>(t);
}
float outInQuad(float t) {
  return outIn<inQuad>(t);
}
float inCubic(float t) {
  return t * t * t;
}
float outCubic(float t) {
  return outOf<inCubic>(t);
}
float inOutCubic(float t) {
  return inOut<inCubic>(t);
}
float outInCubic(float t) {
  return outIn<inCubic>(t);
}
float inSine(float t) {
  return 1 - std::cos(t * kPi / 2);
}
float outSine(float t) {
  return outOf<inSine>(t);
}
float inOutSine(float t) {
  return inOut<inSine>(t);
}
float outInSine(float t) {
  return outIn<inSine>(t);
}
float inExpo(float t) {
  // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
  return t <= 0 ? 0 : (t >= 1 ? 1 : std::pow(2.0f, 10 * (t - 1)));
}
float outExpo(float t) {
  return outOf<inExpo>(t);
}
float inOutExpo(float t) {
  return inOut<inExpo>(t);
}
float outInExpo(float t) {
  return outIn<inExpo>(t);
}
float inCirc(float t) {
  // The max keeps the root from turning into NaN when t goes past 1.
  return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float outCirc(float t) {
  return outOf<inCirc>(t);
}
float inOutCirc(float t) {
  return inOut<inCirc>(t);
}
float outInCirc(float t) {
  return outIn<inCirc>(t);
}
float inBack(float t) {
  return t * t * ((kBack + 1) * t - kBack);
}
float outBack(float t) {
  return outOf<inBack>(t);
}
float inOutBack(float t) {
  return inOut<inBack>(t);
}
float outInBack(float t) {
  return outIn<inBack>(t);
}
float inElastic(float t) {
  // The formula leaves a small remainder at 0, so both ends are pinned.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float period = 0.3f;
  // A quarter period of shift puts the sine at its peak when t = 1, so the swing ends on the
  // target.
  const float s = period / 4;
  const float u = t - 1;
  return -std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / period);
}
float outElastic(float t) {
  return outOf<inElastic>(t);
}
float inOutElastic(float t) {
  return inOut<inElastic>(t);
}
float outInElastic(float t) {
  return outIn<inElastic>(t);
}
// Four parabolas of equal steepness, each shifted to its own lowest point; those after the first
// bottom out at 0.75, 0.9375 and 0.984375. At t = 1 the last adds 0.015625, which makes exactly 1.
float outBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
float inBounce(float t) {
  return 1 - outBounce(1 - t);
}
float inOutBounce(float t) {
  return inOut<inBounce>(t);
}
float outInBounce(float t) {
  return outIn<inBounce>(t);
}
float continuousLoop(float t) {
  // 0.25 and 0.75 both give 0.5, once on the way out and once on the way back.
  return t < 0.5f ? t * 2 : (1 - t) * 2;
}

Easing byName(const std::string& name) {
  static const std::map<std::string, float (*)(float)> table = {
      {"linear", linear},
      {"inQuad", inQuad},
      {"outQuad", outQuad},
      {"inQuart", inQuart},
      {"inOutQuad", inOutQuad},
      {"outInQuad", outInQuad},
      {"inCubic", inCubic},
      {"outCubic", outCubic},
      {"inOutCubic", inOutCubic},
      {"outInCubic", outInCubic},
      {"inSine", inSine},
      {"outSine", outSine},
      {"inOutSine", inOutSine},
      {"outInSine", outInSine},
      {"inExpo", inExpo},
      {"outExpo", outExpo},
      {"inOutExpo", inOutExpo},
      {"outInExpo", outInExpo},
      {"inCirc", inCirc},
      {"outCirc", outCirc},
      {"inOutCirc", inOutCirc},
      {"outInCirc", outInCirc},
      {"inBack", inBack},
      {"outBack", outBack},
      {"inOutBack", inOutBack},
      {"outInBack", outInBack},
      {"inElastic", inElastic},
      {"outElastic", outElastic},
      {"inOutElastic", inOutElastic},
      {"outInElastic", outInElastic},
      {"inBounce", inBounce},
      {"outBounce", outBounce},
      {"inOutBounce", inOutBounce},
      {"outInBounce", outInBounce},
      {"continuousLoop", continuousLoop},
  };
  // The name must match exactly, including case.
  auto it = table.find(name);
  return it == table.end() ? Easing(linear) : Easing(it->second);
}

}  // namespace engine::easing
