/*
 * Captures a display object into a temporary PNG, hands that to the platform's photo library and
 * tells the user the outcome in an alert. The library's status is checked first, so without access
 * the function ends before anything is captured. The final alert and the deletion of the temporary
 * file happen in the library's answer callback, not when the function returns.
 */
#include "app/utilities/PhotoLibrary.hpp"

#include <atomic>
#include <string>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace {
// Each save captures to a file of its own, so a second save whose capture lands before the
// library has answered the first is never removed under the library's feet.
std::string captureFile() {
  // The increment comes before the use, so the first capture is photo_library_capture_1.png. The
  // count starts again with the process, so names are unique within one run.
  static std::atomic<unsigned> next{0};
  return "photo_library_capture_" + std::to_string(++next) + ".png";
}
}  // namespace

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
  const std::string capture = captureFile();
  auto path = files.path(capture);
  // The path is tested first, so nothing is captured when the name cannot be resolved.
  if (!path || !context.engine->captureToDocuments(picture, capture)) {
    engine::consoleLine("The picture could not be captured for the photo library");
    return failed();
  }
  // The answer may come after this function has returned, so the file name is captured by value.
  // The native services and files are captured by reference and must outlive the answer.
  native.saveToPhotoLibrary(*path, [&native, &files, capture](bool ok, const std::string& reason) {
    // Removed before the outcome is looked at, so that success and failure both delete the
    // capture.
    files.removeFile(capture);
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
