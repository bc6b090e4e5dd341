#pragma once
// What the animated thumbnails share: a widget group over the thumbnail's picture, made from the
// picture's size, with start (loops until stopped), reset (back to its first look) and stop.

#include <memory>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct WidgetContext;

struct ThumbAnimationDef {
  float width = 375;  // the thumbnail picture's size, units
  float height = 175;
};

class ThumbAnimation : public WidgetGroup {
 protected:
  using WidgetGroup::WidgetGroup;
};

}  // namespace app
