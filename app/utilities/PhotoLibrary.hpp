#pragma once
// Saving a shown picture to the photo library (the AI doodle's large picture, the colouring
// canvas). The object is captured as displayed (mask and size included) and handed to the
// platform, whose outcome decides the alert: "Image saved to library..." only when it really was
// saved, else "Error". Without access it asks for the photo library's permission (the child taps
// save again once granted), or, where no request can be shown, says how to allow it; a device
// without a photo library does nothing.

#include "engine/display/DisplayObject.hpp"

namespace app {

struct WidgetContext;

// Needs the context's engine and platform.
void saveToPhotoLibrary(const WidgetContext& context, const engine::DisplayObject& picture);

}  // namespace app
