/*
 * Resolves a saved picture to a file, picks the store link for the device and hands text, link and
 * picture to the native share service in one request.
 */
#include "app/sceneWidgets/AIDoodle/ShareDoodleImage.hpp"

#include "app/AppSettings.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

void shareDoodleImage(const WidgetContext& context, const std::string& imagePath) {
  engine::Platform& platform = *context.platform;
  engine::NativeServices& native = platform.native();
  auto file = platform.files().path(imagePath);
  const bool apple = context.device.isApple;
  const std::string link =
      platform.settings().string(apple ? setting::kStorePageUrlApple : setting::kStorePageUrlGoogle);
  engine::ShareRequest share;
  share.message = kDoodleShareText;
  share.url = link;
  share.image = file;
  // Without a file the share service is not called; a missing file and a refused share end in the
  // same alert.
  if (!file || !native.share(share))
    native.showAlert({"Error", "Cannot share the image now. Please try again.", {"OK"}}, {});
}

}  // namespace app
