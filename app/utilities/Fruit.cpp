/*
 * Supplies the settings for the fruit celebration and leaves their use to CelebrationEffect.
 */
#include "app/utilities/Fruit.hpp"

namespace app {

std::shared_ptr<Fruit> Fruit::init(const WidgetContext& context) {
  return std::shared_ptr<Fruit>(new Fruit(context));
}

// Differs from GiftBox::def only in the pictures, their number and the scale range; a change to
// the shared motion belongs in both.
CelebrationEffectDef Fruit::def() {
  return {.items = 20,
          .picturePrefix = "assets/congratulations/fruit_",
          .pictureSuffix = "_3.png",
          .pictures = 11,
          .startY = 700,
          .startYOffset = {-100, 100},
          .endY = -200,
          .travelMs = {3000, 8000},
          .scaleTenths = {5, 8},
          .rockDegrees = {4, 20},
          .popsOnTouch = true};
}

}  // namespace app
