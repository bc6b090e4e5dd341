/*
 * Checks the easing curves, which map progress from 0 to 1 onto an eased value, both through
 * lookup by name and by direct calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Easing.hpp"

using namespace engine;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const char* name :
       {"linear",       "inQuad",     "outQuad",   "inOutQuad",   "outInQuad",  "inCubic",    "outCubic",
        "inOutCubic",   "outInCubic", "inSine",    "outSine",     "inOutSine",  "outInSine",  "inExpo",
        "outExpo",      "inOutExpo",  "outInExpo", "inCirc",      "outCirc",    "inOutCirc",  "outInCirc",
        "inBack",       "outBack",    "inOutBack", "outInBack",   "inElastic",  "outElastic", "inOutElastic",
        "outInElastic", "inBounce",   "outBounce", "inOutBounce", "outInBounce"}) {
    Easing e = easing::byName(name);
    EXPECT_NEAR(e(0), 0, 1e-4) << name;
    EXPECT_NEAR(e(1), 1, 1e-4) << name;
    // The tolerance admits middles from -0.1 to 1.1.
    EXPECT_NEAR(e(0.5f), 0.5f, 0.6f) << name;  // sane in between (back and elastic overshoot)
  }
}

TEST(Easing, ShapesOfTheNamedCurves) {
  EXPECT_FLOAT_EQ(easing::inOutQuad(0.5f), 0.5f);
  EXPECT_LT(easing::inQuad(0.25f), 0.25f);
  // The fourth power: 0.5 * 0.5 * 0.5 * 0.5 = 0.0625.
  EXPECT_FLOAT_EQ(easing::inQuart(0.5f), 0.0625f);
  EXPECT_FLOAT_EQ(easing::inQuart(1), 1);
  EXPECT_GT(easing::outQuad(0.25f), 0.25f);
  EXPECT_LT(easing::inBack(0.2f), 0.0f);      // pulls back first
  EXPECT_GT(easing::outBack(0.8f), 1.0f);     // overshoots
  EXPECT_GT(easing::outElastic(0.2f), 1.0f);  // springs past the target
  // This curve rises to 1 at the middle and returns to 0, so it cannot join the list above, where
  // each curve must end at 1.
  EXPECT_FLOAT_EQ(easing::continuousLoop(0), 0);
  EXPECT_FLOAT_EQ(easing::continuousLoop(0.5f), 1);
  EXPECT_FLOAT_EQ(easing::continuousLoop(1), 0);
  // An unknown name yields a curve that returns its input, not an error.
  EXPECT_FLOAT_EQ(easing::byName("no such curve")(0.3f), 0.3f);
}
