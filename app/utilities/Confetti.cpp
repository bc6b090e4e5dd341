/*
 * Supplies the settings that turn the shared celebration effect into falling confetti that ignores
 * touches.
 */
#include "app/utilities/Confetti.hpp"

namespace app {

std::shared_ptr<Confetti> Confetti::init(const WidgetContext& context) {
  return std::shared_ptr<Confetti>(new Confetti(context));
}

CelebrationEffectDef Confetti::def() {
  // Pieces start between -280 and -100, end at 900 and are drawn at 0.4 to 0.7 scale.
  return {.items = 140,
          .picturePrefix = "assets/congratulations/confetti_",
          .pictureSuffix = ".png",
          .pictures = 26,
          .startY = -100,
          .startYOffset = {-180, 0},
          .endY = 900,
          .travelMs = {2600, 8000},
          .scaleTenths = {4, 7},
          .rockDegrees = {4, 10},
          .popsOnTouch = false};
}

}  // namespace app
