#include "app/utilities/PhotoLibrary.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace {
constexpr const char* kCaptureFile = "photo_library_capture.png";
}

void saveToPhotoLibrary(const WidgetContext& context, const engine::DisplayObject& picture) {
  engine::NativeServices& native = context.platform->native();
  const engine::PhotoLibraryStatus status = native.photoLibraryStatus();
  if (!status.present) return;
  if (!status.usable) {
    if (native.canRequestPermissions()) {
      engine::PermissionRequest photos;
      photos.permission = "photoLibrary";
      native.requestPermission(photos, {});
    } else {
      native.showAlert(
          {"Alert",
           "You don't have permissoins to access photo library. Please allow permissions from settings "
           "to use this feature",
           {"Ok"}},
          {});
    }
    return;
  }
  auto failed = [&native] {
    native.showAlert({"Error", "The image could not be saved. Please try again.", {"OK"}}, {});
  };
  engine::Files& files = context.platform->files();
  auto path = files.path(kCaptureFile);
  if (!path || !context.engine->captureToDocuments(picture, kCaptureFile)) {
    engine::consoleLine("The picture could not be captured for the photo library");
    return failed();
  }
  native.saveToPhotoLibrary(*path, [&native, &files](bool ok, const std::string& reason) {
    files.removeFile(kCaptureFile);
    if (!ok) {
      engine::consoleLine("The photo library did not take the picture: " + reason);
      native.showAlert({"Error", "The image could not be saved. Please try again.", {"OK"}}, {});
      return;
    }
    native.showAlert(
        {"Alert",
         "Image saved to library. If you did not see image in library than please grant permissions "
         "from settings.",
         {"OK"}},
        {});
  });
}

}  // namespace app
