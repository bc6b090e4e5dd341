/*
 * Gathers references and pointers to the live services into the context that widgets are built
 * with.
 */
#include "app/sceneWidgets/WidgetContext.hpp"

#include "app/Services.hpp"
#include "app/utilities/device.hpp"
#include "engine/Engine.hpp"

namespace app {

WidgetContext WidgetContext::from(Services& s) {
  // Utility and device are dereferenced here, so both must be set; particleSpark keeps its null
  // default.
  return WidgetContext{.runtime = s.engine.runtime(),
                       .touch = s.engine.touch(),
                       .stage = s.engine.stage(),
                       .fonts = s.engine.fonts(),
                       .utility = *s.utility,
                       .device = *s.device,
                       .geometry = s.geometry,
                       .sounds = s.soundController.get(),
                       .platform = &s.platform,
                       .engine = &s.engine};
}

}  // namespace app
