#pragma once
// A random fraction from 0 (included) to 1 (excluded), drawn from the app's one generator.

#include "app/utilities/utilities.hpp"

namespace app {

inline double randomFraction(Utility& u) {
  constexpr int kSteps = 1 << 24;
  return static_cast<double>(u.randomInt(0, kSteps - 1)) / kSteps;
}

}  // namespace app
