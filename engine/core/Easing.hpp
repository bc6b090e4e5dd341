#pragma once
// Easing curves: each maps progress 0..1 to the eased fraction of the way from start to target.
// All start at 0 and end at 1, except continuousLoop, which goes to the target and back.

#include <functional>
#include <string>

namespace engine {

using Easing = std::function<float(float)>;

namespace easing {
float linear(float t);
float inQuad(float t);
float outQuad(float t);
float inQuart(float t);
float inOutQuad(float t);
float outInQuad(float t);
float inCubic(float t);
float outCubic(float t);
float inOutCubic(float t);
float outInCubic(float t);
float inSine(float t);
float outSine(float t);
float inOutSine(float t);
float outInSine(float t);
float inExpo(float t);
float outExpo(float t);
float inOutExpo(float t);
float outInExpo(float t);
float inCirc(float t);
float outCirc(float t);
float inOutCirc(float t);
float outInCirc(float t);
float inBack(float t);
float outBack(float t);
float inOutBack(float t);
float outInBack(float t);
float inElastic(float t);
float outElastic(float t);
float inOutElastic(float t);
float outInElastic(float t);
float inBounce(float t);
float outBounce(float t);
float inOutBounce(float t);
float outInBounce(float t);
// There and back within one run: 0 at both ends, 1 at the middle.
float continuousLoop(float t);

// Looks a curve up by its name ("inOutQuad", "outElastic", ...); an unknown name gives linear.
Easing byName(const std::string& name);
}  // namespace easing

}  // namespace engine
