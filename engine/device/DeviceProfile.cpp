/*
 * Builds the description of the device that the app is told it runs on. A profile name picks a
 * base record, either fixed phone values or, for the desktop, values read partly from the running
 * kernel and the locale environment. Settings are then laid over that record field by field, so an
 * override wins over the profile whichever profile was chosen. The device id is filled in only at
 * that last step; a bare profile leaves it empty.
 */
#include "engine/device/DeviceProfile.hpp"

#include <sys/utsname.h>

#include <cstdlib>

#include "engine/platform/Console.hpp"
#include "engine/settings/Settings.hpp"

namespace engine {

const std::vector<std::string>& deviceProfileNames() {
  static const std::vector<std::string> names = {"desktop", "android-phone", "android-13",
                                                 "iphone",  "ipad",          "simulator"};
  return names;
}

static std::string kernelRelease() {
  utsname u{};
  return ::uname(&u) == 0 ? std::string(u.release) : std::string();
}

std::optional<std::pair<std::string, std::string>> parseLocale(const std::string& locale) {
  // Cutting the encoding and modifier first lets "C.UTF-8" be recognised as "C" below; without a
  // "." or "@" the whole name is kept.
  std::string l = locale.substr(0, locale.find_first_of(".@"));
  if (l.empty() || l == "C" || l == "POSIX") return std::nullopt;
  auto sep = l.find_first_of("_-");
  // A bare language such as "de" is valid and gives an empty country.
  if (sep == std::string::npos) return std::make_pair(l, std::string());
  return std::make_pair(l.substr(0, sep), l.substr(sep + 1));
}

std::optional<DeviceInfo> deviceProfile(const std::string& name) {
  DeviceInfo d;
  d.profile = name;
  d.language = "en";
  d.country = "US";
  if (name == "desktop") {
    d.platformName = "linux";
    d.platformVersion = kernelRelease();
    d.model = "Desktop";
    d.manufacturer = "Linux";
    d.pixelWidth = 640;
    d.pixelHeight = 1136;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(var);
      if (!v || !*v) continue;
      if (auto lc = parseLocale(v)) {
        d.language = lc->first;
        d.country = lc->second;
      }
      // The first non-empty variable decides, even when it names no language: LC_ALL=C with
      // LANG=de_DE stays at en and US.
      break;
    }
  } else if (name == "android-phone") {
    // Positional values follow the member order of DeviceInfo, so a field added or moved there
    // must be matched in each of these rows.
    d = {name, "android", "12", "Android Phone", "Generic", "", "en", "US", 1080, 2400, false};
  } else if (name == "android-13") {
    d = {name, "android", "13", "Android Phone", "Generic", "", "en", "US", 1080, 2400, false};
  } else if (name == "iphone") {
    d = {name, "ios", "17.0", "iPhone", "Apple", "", "en", "US", 1170, 2532, false};
  } else if (name == "ipad") {
    d = {name, "ios", "17.0", "iPad", "Apple", "", "en", "US", 1620, 2160, false};
  } else if (name == "simulator") {
    d = {name, "ios", "17.0", "iPhone", "Apple", "", "en", "US", 1170, 2532, true};
  } else {
    return std::nullopt;
  }
  return d;
}

DeviceInfo resolveDevice(const std::string& profileName, const Settings& settings,
                         const std::string& stableId) {
  std::string name = profileName.empty() ? settings.string(setting::kDeviceProfile) : profileName;
  if (name.empty()) name = "desktop";
  auto d = deviceProfile(name);
  if (!d) {
    consoleLine("device: unknown profile " + name + "; using desktop");
    // The desktop profile always exists, so d holds a value from here on.
    d = deviceProfile("desktop");
  }
  auto over = [&](const char* key, std::string& field) {
    if (settings.isSet(key)) field = settings.string(key);
  };
  over(setting::kDevicePlatformName, d->platformName);
  over(setting::kDevicePlatformVersion, d->platformVersion);
  over(setting::kDeviceModel, d->model);
  over(setting::kDeviceManufacturer, d->manufacturer);
  over(setting::kDeviceLanguage, d->language);
  over(setting::kDeviceCountry, d->country);
  d->deviceId = settings.isSet(setting::kDeviceId) ? settings.string(setting::kDeviceId) : stableId;
  // Zero or a negative size keeps the profile's own; width and height are decided separately.
  if (settings.integer(setting::kDevicePixelWidth) > 0)
    d->pixelWidth = static_cast<int>(settings.integer(setting::kDevicePixelWidth));
  if (settings.integer(setting::kDevicePixelHeight) > 0)
    d->pixelHeight = static_cast<int>(settings.integer(setting::kDevicePixelHeight));
  if (settings.isSet(setting::kDeviceSimulator)) d->simulator = settings.flag(setting::kDeviceSimulator);
  return *d;
}

}  // namespace engine
