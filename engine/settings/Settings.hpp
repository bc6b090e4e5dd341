#pragma once
// Per-installation settings: one JSON object in a file, each key overridable by an environment
// variable <prefix><KEY> (the key upper-cased). Precedence: environment, then file, then default.
// The app names the file, the prefix and its own keys (a SettingsSchema); the platform's own keys
// below are always there beside them. Settings are only read, never written back.
//
// The platform's keys:
//   http_timeout_ms             default time-out of every HTTP request (default 30000)
//   allow_xdg_open              desktop: open links and mail with xdg-open (default false)
//   device_profile              device profile name (default "desktop"; --profile wins)
//   device_platform_name, device_platform_version, device_model, device_manufacturer,
//   device_id, device_language, device_country, device_pixel_width, device_pixel_height,
//   device_simulator            overrides of single device profile fields
//   renderer                    how a window draws: "auto" or empty (default: on the GPU, or in
//                               software where the GPU's drawing would itself be software),
//                               "software", "gpu"
//
// Secret values are never printed: diagnostics name the key only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace setting {
inline constexpr const char* kHttpTimeoutMs = "http_timeout_ms";
inline constexpr const char* kAllowXdgOpen = "allow_xdg_open";
inline constexpr const char* kDeviceProfile = "device_profile";
inline constexpr const char* kDevicePlatformName = "device_platform_name";
inline constexpr const char* kDevicePlatformVersion = "device_platform_version";
inline constexpr const char* kDeviceModel = "device_model";
inline constexpr const char* kDeviceManufacturer = "device_manufacturer";
inline constexpr const char* kDeviceId = "device_id";
inline constexpr const char* kDeviceLanguage = "device_language";
inline constexpr const char* kDeviceCountry = "device_country";
inline constexpr const char* kDevicePixelWidth = "device_pixel_width";
inline constexpr const char* kDevicePixelHeight = "device_pixel_height";
inline constexpr const char* kDeviceSimulator = "device_simulator";
inline constexpr const char* kRenderer = "renderer";
}  // namespace setting

// Reads an environment variable; tests pass a map instead of the process environment.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvLookup processEnvironment();
EnvLookup mapEnvironment(std::map<std::string, std::string> vars);

enum class SettingType { String, Integer, Boolean };

struct SettingKey {
  std::string name;
  SettingType type;
  nlohmann::json defaultValue;
  bool secret;
};

// What the app adds: its own keys, and the prefix of the environment variables that override any
// key (the platform's too). An empty prefix reads no environment.
struct SettingsSchema {
  std::vector<SettingKey> keys;
  std::string environmentPrefix;
};

class Settings {
 public:
  using Type = SettingType;
  using Key = SettingKey;
  // The keys the platform reads itself.
  static const std::vector<Key>& platformKeys();

  // The platform's keys and the schema's (a schema key that repeats a name is left out, with a
  // console line), all at their defaults.
  explicit Settings(const SettingsSchema& schema = {});
  // Loads the file (empty or missing: defaults; unreadable, larger than kMaxFileBytes, not a
  // regular file or not a JSON object: a console line and defaults, the file set aside as any
  // stored file), then applies the environment.
  static constexpr size_t kMaxFileBytes = size_t(1) << 20;
  static Settings load(const std::filesystem::path& file, const SettingsSchema& schema,
                       const EnvLookup& env = processEnvironment());

  // Every known key: the platform's, then the schema's.
  const std::vector<Key>& keys() const { return keys_; }
  const Key* findKey(const std::string& name) const;

  std::string string(const std::string& key) const;
  int64_t integer(const std::string& key) const;
  bool flag(const std::string& key) const;
  // Whether the key was given a value (by the file, the environment or set()).
  bool isSet(const std::string& key) const;

  // Overrides one value (the command line and tests use this). Returns false, with a console
  // line naming the key, for an unknown key or a value of the wrong type.
  bool set(const std::string& key, const nlohmann::json& value);

  // One line per key with secrets shown only as set or empty; for diagnostics.
  std::vector<std::string> describe() const;

 private:
  bool setFrom(const std::string& key, const nlohmann::json& value, const std::string& source);
  bool setFromText(const std::string& key, const std::string& text, const std::string& source);
  const nlohmann::json& value(const std::string& key) const;
  std::vector<Key> keys_;
  std::map<std::string, nlohmann::json> values_;
  std::set<std::string> given_;
};

}  // namespace engine
