/*
 * Tests how settings get their values: a schema of an app's keys is joined to the platform's own,
 * then a JSON file is laid over the defaults and the environment over the file. The environment is
 * passed in as a map, so a test does not depend on the variables of the machine it runs on. Bad
 * input is checked through captured stderr: loading still yields usable settings, and the
 * complaint names the key but not a secret's value. The folder tests pass the XDG and home values
 * as plain arguments in the same spirit.
 */
#include <gtest/gtest.h>

#include "engine/files/Paths.hpp"
#include "engine/settings/Settings.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

// An app's keys of each kind, two of them secret, read from APP_<KEY>.
constexpr const char* kRelayBaseUrl = "relay_base_url";
constexpr const char* kPushBaseUrl = "push_base_url";
constexpr const char* kImageApiKey = "image_api_key";
constexpr const char* kSpeechBaseUrl = "speech_base_url";
constexpr const char* kSpeechKey = "speech_key";

// Builds a fresh schema on each call, so a test can add keys to its copy without touching
// another's. An entry holds name, type, default and whether it is secret. The prefix plus the key
// in capitals gives the variable: relay_base_url is read from APP_RELAY_BASE_URL.
SettingsSchema appSchema() {
  using T = SettingType;
  return {{{kRelayBaseUrl, T::String, "", false},
           {kPushBaseUrl, T::String, "", false},
           {kImageApiKey, T::String, "", true},
           {kSpeechBaseUrl, T::String, "", false},
           {kSpeechKey, T::String, "", true}},
          "APP_"};
}

TEST(SettingsTest, EveryAddressAndKeyIsEmptyByDefault) {
  Settings s(appSchema());
  for (const auto& k : s.keys()) {
    if (k.type == Settings::Type::String) {
      EXPECT_EQ(s.string(k.name), "") << k.name;
    }
  }
  EXPECT_EQ(s.integer(setting::kHttpTimeoutMs), 30000);
  EXPECT_FALSE(s.flag(setting::kAllowXdgOpen));
  EXPECT_EQ(s.keys().size(), Settings::platformKeys().size() + appSchema().keys.size());
}

TEST(SettingsTest, TheAppsKeysStandBesideThePlatformsAndItsPrefixNamesTheEnvironment) {
  // Without a schema only the platform's keys exist and no environment is read.
  Settings bare =
      Settings::load({}, {}, mapEnvironment({{"APP_HTTP_TIMEOUT_MS", "5"}, {"HTTP_TIMEOUT_MS", "6"}}));
  EXPECT_EQ(bare.findKey(kRelayBaseUrl), nullptr);
  EXPECT_FALSE(bare.set(kRelayBaseUrl, "https://x"));
  // The map offers the name both with a prefix and without one, so this also fails if an empty
  // prefix were taken to mean the bare HTTP_TIMEOUT_MS, which would give 6.
  EXPECT_EQ(bare.integer(setting::kHttpTimeoutMs), 30000);

  // The app's prefix reaches the platform's keys too; another prefix is ignored.
  auto env = mapEnvironment({{"APP_HTTP_TIMEOUT_MS", "5"},
                             {"APP_RELAY_BASE_URL", "https://relay.env"},
                             {"OTHER_PUSH_BASE_URL", "https://push.other"}});
  Settings s = Settings::load({}, appSchema(), env);
  EXPECT_EQ(s.integer(setting::kHttpTimeoutMs), 5);
  EXPECT_EQ(s.string(kRelayBaseUrl), "https://relay.env");
  EXPECT_EQ(s.string(kPushBaseUrl), "");

  // A key the app declares twice, or one that repeats a platform key, is kept once, the first.
  SettingsSchema twice = appSchema();
  // Both repeats differ from the first declaration in type and default, so a later one winning
  // would show up as 7 or "soon" below.
  twice.keys.push_back({kRelayBaseUrl, SettingType::Integer, 7, false});
  twice.keys.push_back({setting::kHttpTimeoutMs, SettingType::String, "soon", false});
  ::testing::internal::CaptureStderr();
  Settings t(twice);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("relay_base_url is declared twice"), std::string::npos) << err;
  // Seven keys were declared, but the two repeats add nothing to the count.
  EXPECT_EQ(t.keys().size(), Settings::platformKeys().size() + appSchema().keys.size());
  EXPECT_EQ(t.string(kRelayBaseUrl), "");
  EXPECT_EQ(t.integer(setting::kHttpTimeoutMs), 30000);
}

TEST(SettingsTest, EnvironmentOverridesFileOverridesDefault) {
  TempDir tmp;
  writeText(tmp / "settings.json", R"({
    "relay_base_url": "https://relay.file",
    "push_base_url": "https://push.file",
    "http_timeout_ms": 1500,
    "allow_xdg_open": true
  })");
  auto env = mapEnvironment(
      {{"APP_PUSH_BASE_URL", "https://push.env"}, {"APP_ALLOW_XDG_OPEN", "0"}, {"APP_IMAGE_API_KEY", "k3y"}});
  Settings s = Settings::load(tmp / "settings.json", appSchema(), env);
  EXPECT_EQ(s.string(kRelayBaseUrl), "https://relay.file");  // file
  EXPECT_EQ(s.string(kPushBaseUrl), "https://push.env");     // environment beats file
  EXPECT_EQ(s.integer(setting::kHttpTimeoutMs), 1500);
  // The file says true, so false here can come only from the environment's "0" being read as a
  // flag.
  EXPECT_FALSE(s.flag(setting::kAllowXdgOpen));
  EXPECT_EQ(s.string(kImageApiKey), "k3y");
  EXPECT_EQ(s.string(kSpeechBaseUrl), "");  // default
  // A missing file is the defaults plus the environment.
  Settings none = Settings::load(tmp / "absent.json", appSchema(), env);
  EXPECT_EQ(none.string(kPushBaseUrl), "https://push.env");
  EXPECT_EQ(none.string(kRelayBaseUrl), "");
}

TEST(SettingsTest, UserConfigFolderFollowsXdgConfigHome) {
  EXPECT_EQ(userConfigFolder("/cfg", "/home/u", "app"), fs::path("/cfg/app"));
  EXPECT_EQ(userConfigFolder("", "/home/u", "app"), fs::path("/home/u/.config/app"));
  EXPECT_EQ(userConfigFolder("relative/ignored", "/home/u", "app"), fs::path("/home/u/.config/app"));
  // With no home either, the config folder falls back to the working directory; the cache folder
  // below gives an empty path instead.
  EXPECT_EQ(userConfigFolder("", "", "app"), fs::path("./.config/app"));
}

TEST(SettingsTest, UserCacheFolderFollowsXdgCacheHomeAndIsNoneWithoutAHome) {
  EXPECT_EQ(userCacheFolder("/cache", "/home/u", "app"), fs::path("/cache/app"));
  EXPECT_EQ(userCacheFolder("", "/home/u", "app"), fs::path("/home/u/.cache/app"));
  EXPECT_EQ(userCacheFolder("relative/ignored", "/home/u", "app"), fs::path("/home/u/.cache/app"));
  // An empty path means there is no cache folder, so a caller must test for it before joining
  // names to it. A relative home counts as none too.
  EXPECT_EQ(userCacheFolder("", "", "app"), fs::path());
  EXPECT_EQ(userCacheFolder("", "relative/home", "app"), fs::path());
}

TEST(SettingsTest, BadInputGivesALineAndDefaultsAndNeverShowsASecret) {
  TempDir tmp;
  // The third case gives a number where a string is due, so the key keeps its default. The fourth
  // misspells a key: its name is reported, but its value is held back, as it may be a secret meant
  // for the right key.
  struct Case {
    std::string file;
    std::string expectLine;
  } cases[] = {
      {"{not json", "s.json is not valid JSON"},
      {"[1,2]", "s.json is not an object"},
      {R"({"speech_key": 12345678})", "speech_key"},
      {R"({"spech_key": "typo-secret"})", "unknown key spech_key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    writeText(tmp / "s.json", c.file);
    ::testing::internal::CaptureStderr();
    // The unreadable timeout goes with each file, which shows that a broken file does not keep the
    // environment from being read and reported on.
    Settings s =
        Settings::load(tmp / "s.json", appSchema(), mapEnvironment({{"APP_HTTP_TIMEOUT_MS", "soon"}}));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.expectLine), std::string::npos) << err;
    EXPECT_NE(err.find("http_timeout_ms"), std::string::npos) << err;
    EXPECT_EQ(err.find("12345678"), std::string::npos);
    EXPECT_EQ(err.find("typo-secret"), std::string::npos);
    EXPECT_EQ(s.string(kSpeechKey), "");
    EXPECT_EQ(s.integer(setting::kHttpTimeoutMs), 30000);
  }
}

TEST(SettingsTest, DescribeShowsSecretsOnlyAsSet) {
  Settings s(appSchema());
  // Asserted rather than expected: if the secret were not stored, its absence from the text below
  // would prove nothing.
  ASSERT_TRUE(s.set(kSpeechKey, "abcdef0123456789"));
  ASSERT_TRUE(s.set(kSpeechBaseUrl, "https://speech.example"));
  EXPECT_FALSE(s.set("no_such_key", "x"));
  // A value that does not parse as the key's type is refused, just as an unknown key is.
  EXPECT_FALSE(s.set(setting::kHttpTimeoutMs, "fast"));
  std::string all;
  // Joining the lines lets one search cover the whole description, so a secret leaking under
  // another key would be found as well.
  for (const auto& line : s.describe()) all += line + "\n";
  EXPECT_EQ(all.find("abcdef0123456789"), std::string::npos);
  EXPECT_NE(all.find("speech_key = (set)"), std::string::npos);
  EXPECT_NE(all.find("image_api_key = (empty)"), std::string::npos);
  EXPECT_NE(all.find("https://speech.example"), std::string::npos);
}

}  // namespace
