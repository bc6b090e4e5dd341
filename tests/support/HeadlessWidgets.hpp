#pragma once
// A widget's surroundings on a real headless engine, for widgets that draw into textures or read
// pictures from folders: the engine on the given folders, the app's utility on its clock, a
// phone's device flags, the 1136 x 640 layout and the widget context made of them. A test fixture
// derives from it, starts the engine in its set-up and stops it in its tear-down, after its own
// widgets are gone.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/files/Files.hpp"

namespace testsupport {

struct HeadlessWidgets {
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<app::Utility> utility;
  app::Device device;
  app::Geometry geometry = app::Geometry::fromContent(1136, 640);
  std::unique_ptr<app::WidgetContext> ctx;

  void startEngine(const std::vector<std::filesystem::path>& folders,
                   const std::filesystem::path& documents) {
    files = std::make_unique<engine::Files>(folders, documents);
    engine::EngineOptions o;
    o.headless = true;
    engine = std::make_unique<engine::Engine>(o, *files);
    utility = std::make_unique<app::Utility>([this] { return engine->runtime().now(); });
    ctx = std::make_unique<app::WidgetContext>(app::WidgetContext{.runtime = engine->runtime(),
                                                                  .touch = engine->touch(),
                                                                  .stage = engine->stage(),
                                                                  .fonts = engine->fonts(),
                                                                  .utility = *utility,
                                                                  .device = device,
                                                                  .geometry = geometry,
                                                                  .engine = engine.get()});
  }
  void stopEngine() {
    ctx.reset();
    engine.reset();
    files.reset();
  }
};

}  // namespace testsupport
