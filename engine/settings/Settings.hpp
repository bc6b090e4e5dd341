#pragma once
// Per-installation settings: one JSON object in a file, each key overridable by an environment
// variable PIMBOLO_<KEY> (the key upper-cased). Precedence: environment, then file, then default.
// The file is $XDG_CONFIG_HOME/pimbolo/settings.json (default ~/.config/pimbolo/settings.json)
// unless a file is named on the command line. Settings are only read, never written back.
//
// Keys (every address and key is empty by default; an empty one makes its feature fail the way
// a network failure does):
//   relay_base_url              analytics relay of the maker's backend ("/logEvent")
//   push_base_url               push service REST address ("/api/v1/players")
//   push_app_id                 push service application id
//   image_store_base_url        backend image store ("/uploadImage", "/deleteImage")
//   image_sketch_base_url       image service, sketch-to-image address
//   image_base_url              image service, text-to-image and chat address
//   image_api_key               image service key                      (secret)
//   speech_base_url             speech service address
//   speech_key                  speech service subscription key        (secret)
//   support_mail                support mail address
//   store_page_url_apple        the app's store pages
//   store_page_url_google
//   developer_page_url_apple    the maker's developer pages
//   developer_page_url_google
//   support_page_url            the maker's support web page
//   support_article_url         the sound-settings support article
//   app_store_id                the app's identifier in the Apple store
//   package_id                  the app's package identifier
//   reachability_host           host whose reachability is watched
//   http_timeout_ms             default time-out of every HTTP request (default 30000)
//   allow_xdg_open              desktop: open links and mail with xdg-open (default false)
//   device_profile              device profile name (default "desktop"; --profile wins)
//   device_platform_name, device_platform_version, device_model, device_manufacturer,
//   device_id, device_language, device_country, device_pixel_width, device_pixel_height,
//   device_simulator            overrides of single device profile fields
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
inline constexpr const char* kRelayBaseUrl = "relay_base_url";
inline constexpr const char* kPushBaseUrl = "push_base_url";
inline constexpr const char* kPushAppId = "push_app_id";
inline constexpr const char* kImageStoreBaseUrl = "image_store_base_url";
inline constexpr const char* kImageSketchBaseUrl = "image_sketch_base_url";
inline constexpr const char* kImageBaseUrl = "image_base_url";
inline constexpr const char* kImageApiKey = "image_api_key";
inline constexpr const char* kSpeechBaseUrl = "speech_base_url";
inline constexpr const char* kSpeechKey = "speech_key";
inline constexpr const char* kSupportMail = "support_mail";
inline constexpr const char* kStorePageUrlApple = "store_page_url_apple";
inline constexpr const char* kStorePageUrlGoogle = "store_page_url_google";
inline constexpr const char* kDeveloperPageUrlApple = "developer_page_url_apple";
inline constexpr const char* kDeveloperPageUrlGoogle = "developer_page_url_google";
inline constexpr const char* kSupportPageUrl = "support_page_url";
inline constexpr const char* kSupportArticleUrl = "support_article_url";
inline constexpr const char* kAppStoreId = "app_store_id";
inline constexpr const char* kPackageId = "package_id";
inline constexpr const char* kReachabilityHost = "reachability_host";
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
}  // namespace setting

// Reads an environment variable; tests pass a map instead of the process environment.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvLookup processEnvironment();
EnvLookup mapEnvironment(std::map<std::string, std::string> vars);

class Settings {
 public:
  enum class Type { String, Integer, Boolean };
  struct Key {
    std::string name;
    Type type;
    nlohmann::json defaultValue;
    bool secret;
  };
  static const std::vector<Key>& keys();
  static const Key* findKey(const std::string& name);

  // Defaults only.
  Settings();
  // Loads the file (missing: defaults; unreadable, larger than kMaxFileBytes, not a regular file
  // or not a JSON object: a console line and defaults, the file set aside as any stored file),
  // then applies the environment.
  static constexpr size_t kMaxFileBytes = size_t(1) << 20;
  static Settings load(const std::filesystem::path& file, const EnvLookup& env = processEnvironment());
  // The default file: $XDG_CONFIG_HOME/pimbolo/settings.json or ~/.config/pimbolo/settings.json.
  static std::filesystem::path defaultFile(const EnvLookup& env = processEnvironment());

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
  std::map<std::string, nlohmann::json> values_;
  std::set<std::string> given_;
};

}  // namespace engine
