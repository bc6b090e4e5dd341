#pragma once
// `device`: flags that describe the device, computed once from the platform's model name,
// environment and screen size, and never changed.

#include "engine/device/DeviceProfile.hpp"

namespace app {

struct Device {
  bool isApple = false;
  bool is_iPad = false;
  bool isAndroid = false;
  bool isKindleFire = false;
  bool isNook = false;
  bool isGoogle = false;
  bool isSimulator = false;
  bool isTall = false;
  int keyboardHeight = 216;

  static Device from(const engine::DeviceInfo& info);
};

}  // namespace app
