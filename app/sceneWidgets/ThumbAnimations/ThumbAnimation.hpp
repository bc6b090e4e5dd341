#pragma once
// What the animated thumbnails share: a widget group over the thumbnail's picture, made from the
// picture's size, with start (loops until stopped), reset (back to its first look) and stop.

#include <memory>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

class Utility;

struct ThumbAnimationOptions {
  float width = 375;  // the thumbnail picture's size
  float height = 175;
  bool is_iPad = false;
};

class ThumbAnimation : public WidgetGroup {
 public:
  using WidgetGroup::WidgetGroup;
};

}  // namespace app
