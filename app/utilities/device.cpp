/*
 * Derives each flag from prefixes of the model name and the screen size; later flags build on
 * earlier ones, so the order of the assignments matters.
 */
#include "app/utilities/device.hpp"

#include <algorithm>

namespace app {

namespace {
bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}
}  // namespace

Device Device::from(const engine::DeviceInfo& info) {
  Device d;
  const std::string& model = info.model;
  d.isApple = startsWith(model, "iP");
  d.is_iPad = startsWith(model, "iPad");
  // An empty or unfamiliar model name also counts as Android, and then as Google.
  d.isAndroid = !d.isApple;
  d.isKindleFire = d.isAndroid && (model == "Kindle Fire" || model == "WFJWI" || startsWith(model, "KF"));
  d.isNook = d.isAndroid && (startsWith(model, "Nook") || startsWith(model, "BNRV"));
  d.isGoogle = d.isAndroid && !d.isKindleFire && !d.isNook;
  d.isSimulator = info.environment() == "simulator";
  // Measured in portrait, whichever way the profile gives the size.
  int shortSide = std::min(info.pixelWidth, info.pixelHeight);
  int longSide = std::max(info.pixelWidth, info.pixelHeight);
  // 750 x 1334 gives 1.78, which is tall; 1536 x 2048 gives 1.33, which is not.
  d.isTall = shortSide > 0 && static_cast<double>(longSide) / shortSide > 1.5;
  d.keyboardHeight = d.is_iPad ? 107 : 216;
  return d;
}

}  // namespace app
