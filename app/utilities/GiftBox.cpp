/*
 * Supplies the settings for the gift box celebration and leaves their use to CelebrationEffect.
 */
#include "app/utilities/GiftBox.hpp"

namespace app {

// The constructor is private, so make_shared cannot reach it and the object is created with new
// here.
std::shared_ptr<GiftBox> GiftBox::init(const WidgetContext& context) {
  return std::shared_ptr<GiftBox>(new GiftBox(context));
}

CelebrationEffectDef GiftBox::def() {
  return {.items = 20,
          .picturePrefix = "assets/congratulations/gift_",
          .pictureSuffix = "_2.png",
          .pictures = 9,
          .startY = 700,
          .startYOffset = {-100, 100},
          .endY = -200,
          .travelMs = {3000, 8000},
          .scaleTenths = {3, 5},
          .rockDegrees = {4, 20},
          .popsOnTouch = true};
}

}  // namespace app
