#pragma once
// A widget's surroundings without the app: a runtime on the virtual clock, a stage with touches,
// fonts on no folders, the app's utility on that clock, a phone's device flags and the 1136 x 640
// layout, and the widget context made of them (no sounds, no platform).

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/files/Files.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Fonts.hpp"

namespace testsupport {

struct WidgetBench {
  engine::Runtime rt;
  engine::Group stage;
  engine::TouchInput touch{rt, stage};
  engine::Files files{{}, {}};
  engine::Fonts fonts{files};
  app::Utility utility{[this] { return rt.now(); }};
  app::Device device;
  app::Geometry geometry = app::Geometry::fromContent(1136, 640);
  app::WidgetContext ctx{.runtime = rt,
                         .touch = touch,
                         .stage = stage,
                         .fonts = fonts,
                         .utility = utility,
                         .device = device,
                         .geometry = geometry};
};

}  // namespace testsupport
