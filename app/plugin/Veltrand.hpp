#pragma once
// The maker's native Android plugin: the whole physical screen's size in pixels, which can be
// wider than the area the platform gives the app. Off an Android device it has no native part:
// each call says so on the console and gives nothing. On the desktop an Android device profile
// stands in for the phone, in landscape.

#include <optional>

#include "engine/device/DeviceProfile.hpp"

namespace app::Veltrand {

std::optional<int> getPixelWidth(const engine::DeviceInfo& device);
std::optional<int> getPixelHeight(const engine::DeviceInfo& device);

}  // namespace app::Veltrand
