/*
 * Gives the device's longer and shorter pixel sides, each only after a shared check for a real
 * Android device, which otherwise names the refused call on the console.
 */
#include "app/plugin/Veltrand.hpp"

#include <algorithm>

#include "engine/platform/Console.hpp"

namespace app::Veltrand {

namespace {
bool native(const engine::DeviceInfo& d, const char* fn) {
  if (d.platformName == "android" && !d.simulator) return true;
  engine::consoleLine(std::string("Veltrand.") + fn + " is only supported on an Android device");
  return false;
}
}  // namespace

std::optional<int> getPixelWidth(const engine::DeviceInfo& d) {
  if (!native(d, "getPixelWidth")) return std::nullopt;
  // The longer side counts as the width, whichever field holds it: 1080 by 2400 gives 2400.
  return std::max(d.pixelWidth, d.pixelHeight);
}

std::optional<int> getPixelHeight(const engine::DeviceInfo& d) {
  if (!native(d, "getPixelHeight")) return std::nullopt;
  return std::min(d.pixelWidth, d.pixelHeight);
}

}  // namespace app::Veltrand
