#pragma once
// What the app learns about the device it runs on. A desktop run pretends to be one of a few
// phone profiles (--profile NAME); single fields can be overridden from settings. The desktop
// default is a real device, not the simulator, so the app is not muted.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Settings;

struct DeviceInfo {
  std::string profile;          // the profile it came from
  std::string platformName;     // "linux", "android", "ios"
  std::string platformVersion;  // e.g. "13"
  std::string model;            // e.g. "iPad"; the app tells Apple devices by "iP"
  std::string manufacturer;
  std::string deviceId;
  std::string language;  // locale language, e.g. "en"
  std::string country;   // locale country, e.g. "GB"
  int pixelWidth = 0;    // the whole screen in pixels, in portrait orientation (width <= height)
  int pixelHeight = 0;
  bool simulator = false;
  // "simulator" or "device", as the phone platforms name their environment.
  std::string environment() const { return simulator ? "simulator" : "device"; }
};

// "desktop", "android-phone", "android-13", "iphone", "ipad", "simulator".
const std::vector<std::string>& deviceProfileNames();
std::optional<DeviceInfo> deviceProfile(const std::string& name);

// The named profile (or the settings' device_profile, or "desktop"), with the settings'
// device_* fields laid over it. An unknown name falls back to "desktop" with a console line.
// deviceId: the settings' device_id, else the stable id given (one per installation).
DeviceInfo resolveDevice(const std::string& profileName, const Settings& settings,
                         const std::string& stableId);

// Language and country from a locale name such as "en_GB.UTF-8"; nothing for "C" or "POSIX".
std::optional<std::pair<std::string, std::string>> parseLocale(const std::string& locale);

}  // namespace engine
