/*
 * Builds a table of typed settings and answers lookups from it. The constructor joins the
 * platform's keys with the schema's and fills in the defaults; load then lays the file's values
 * over them and the environment's over those, so the later source wins. Both pass through setFrom,
 * which checks the type, stores the value and records the key as given. A refused value costs a
 * console line and leaves the earlier one standing. The typed getters fall back to an empty value
 * rather than fail.
 */
#include "engine/settings/Settings.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/files/Json.hpp"
#include "engine/files/Paths.hpp"
#include "engine/files/StoredFile.hpp"
#include "engine/platform/Console.hpp"

namespace engine {

EnvLookup processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    // Copied into a string at once, because a later change to the environment may overwrite the
    // buffer getenv returns. A variable set to nothing gives an empty string, not nullopt.
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

EnvLookup mapEnvironment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

const std::vector<Settings::Key>& Settings::platformKeys() {
  using T = Type;
  static const std::vector<Key> k = {
      {setting::kHttpTimeoutMs, T::Integer, 30000, false},
      {setting::kAllowXdgOpen, T::Boolean, false, false},
      {setting::kDeviceProfile, T::String, "", false},
      {setting::kDevicePlatformName, T::String, "", false},
      {setting::kDevicePlatformVersion, T::String, "", false},
      {setting::kDeviceModel, T::String, "", false},
      {setting::kDeviceManufacturer, T::String, "", false},
      {setting::kDeviceId, T::String, "", false},
      {setting::kDeviceLanguage, T::String, "", false},
      {setting::kDeviceCountry, T::String, "", false},
      {setting::kDevicePixelWidth, T::Integer, 0, false},
      {setting::kDevicePixelHeight, T::Integer, 0, false},
      {setting::kDeviceSimulator, T::Boolean, false, false},
      {setting::kRenderer, T::String, "", false},
  };
  return k;
}

// The pointer leads into keys_, so it holds only while that vector is neither changed nor
// destroyed. Null means the name is unknown.
const Settings::Key* Settings::findKey(const std::string& name) const {
  for (const auto& k : keys_)
    if (k.name == name) return &k;
  return nullptr;
}

Settings::Settings(const SettingsSchema& schema) : keys_(platformKeys()) {
  for (const auto& k : schema.keys) {
    // keys_ already holds the platform's keys here, so a schema cannot change the type or default
    // of one of them.
    if (findKey(k.name)) {
      consoleLine("settings: key " + k.name + " is declared twice; keeping the first");
      continue;
    }
    keys_.push_back(k);
  }
  for (const auto& k : keys_) values_[k.name] = k.defaultValue;
}

Settings Settings::load(const fs::path& file, const SettingsSchema& schema, const EnvLookup& env) {
  Settings s(schema);
  if (!file.empty()) {
    // The stored-file rule: a file that cannot be used is named, set aside, and the defaults
    // stand. Only regular files are read, and no larger than a settings file could need.
    auto read = readStoredJson(file, "settings file " + file.string(), expectObject, kMaxFileBytes);
    if (read.value) {
      for (auto& [key, value] : read.value->items()) {
        if (!s.findKey(key)) {
          consoleLine("settings: unknown key " + printable(key) + " in " + file.string());
          continue;
        }
        s.setFrom(key, value, file.string());
      }
    }
  }
  if (!schema.environmentPrefix.empty()) {
    // Only known keys are looked up: with the prefix APP_, device_id is read from APP_DEVICE_ID. A
    // variable of the wrong type leaves the file's value in force.
    for (const auto& k : s.keys_) {
      std::string var = k.name;
      // toupper is undefined for negative values, which a plain char may hold; hence the unsigned
      // char parameter.
      std::transform(var.begin(), var.end(), var.begin(), [](unsigned char c) { return std::toupper(c); });
      var = schema.environmentPrefix + var;
      if (auto v = env(var)) s.setFromText(k.name, *v, var);
    }
  }
  return s;
}

bool Settings::setFrom(const std::string& key, const nlohmann::json& value, const std::string& source) {
  const Key* k = findKey(key);
  if (!k) {
    consoleLine("settings: unknown key " + key);
    return false;
  }
  // Nothing is converted: an Integer key refuses both 3.0 and "30". Text from the environment must
  // therefore be parsed first, in setFromText.
  bool ok = (k->type == Type::String && value.is_string()) ||
            (k->type == Type::Integer && value.is_number_integer()) ||
            (k->type == Type::Boolean && value.is_boolean());
  if (!ok) {
    consoleLine("settings: " + key + (source.empty() ? "" : " in " + source) +
                " has the wrong type; keeping the previous value");
    return false;
  }
  values_[key] = value;
  given_.insert(key);
  return true;
}

bool Settings::setFromText(const std::string& key, const std::string& text, const std::string& source) {
  const Key* k = findKey(key);
  if (!k) return false;
  switch (k->type) {
    case Type::String:
      return setFrom(key, text, source);
    case Type::Integer: {
      char* end = nullptr;
      errno = 0;
      long long v = std::strtoll(text.c_str(), &end, 10);
      // strtoll stops at the first character it cannot use, so "30s" leaves end at the "s", and a
      // number out of range sets errno. The raw text then goes to setFrom, where a string fails
      // the Integer check and is refused.
      if (text.empty() || *end != '\0' || errno != 0) return setFrom(key, text, source);  // reports
      return setFrom(key, static_cast<int64_t>(v), source);
    }
    case Type::Boolean:
      if (text == "1" || text == "true" || text == "yes") return setFrom(key, true, source);
      // Empty text counts as false, so a variable set to nothing turns off a flag the file turned
      // on. The words are case-sensitive: "True" is refused.
      if (text == "0" || text == "false" || text == "no" || text.empty()) return setFrom(key, false, source);
      return setFrom(key, text, source);  // reports the wrong type
  }
  return false;
}

bool Settings::set(const std::string& key, const nlohmann::json& value) {
  return setFrom(key, value, "");
}

const nlohmann::json& Settings::value(const std::string& key) const {
  // Static, so the reference returned for an unknown key stays valid; the getters' type checks
  // turn this null into "", 0 or false.
  static const nlohmann::json null;
  auto it = values_.find(key);
  return it == values_.end() ? null : it->second;
}

std::string Settings::string(const std::string& key) const {
  const auto& v = value(key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

int64_t Settings::integer(const std::string& key) const {
  const auto& v = value(key);
  return v.is_number_integer() ? v.get<int64_t>() : 0;
}

bool Settings::flag(const std::string& key) const {
  const auto& v = value(key);
  return v.is_boolean() && v.get<bool>();
}

bool Settings::isSet(const std::string& key) const {
  // True even when the value given equals the default; a refused value does not count.
  return given_.count(key) > 0;
}

std::vector<std::string> Settings::describe() const {
  std::vector<std::string> out;
  for (const auto& k : keys()) {
    const auto& v = value(k.name);
    if (k.secret)
      out.push_back(k.name + " = " + (v.is_string() && !v.get<std::string>().empty() ? "(set)" : "(empty)"));
    else
      out.push_back(k.name + " = " + dumpJson(v));
  }
  return out;
}

}  // namespace engine
