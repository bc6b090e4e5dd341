#include <gtest/gtest.h>

#include "engine/settings/Settings.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

TEST(SettingsTest, EveryAddressAndKeyIsEmptyByDefault) {
  Settings s;
  for (const auto& k : Settings::keys()) {
    if (k.type == Settings::Type::String) {
      EXPECT_EQ(s.string(k.name), "") << k.name;
    }
  }
  EXPECT_EQ(s.integer(setting::kHttpTimeoutMs), 30000);
  EXPECT_FALSE(s.flag(setting::kAllowXdgOpen));
}

TEST(SettingsTest, EnvironmentOverridesFileOverridesDefault) {
  TempDir tmp;
  writeText(tmp / "settings.json", R"({
    "relay_base_url": "https://relay.file",
    "push_base_url": "https://push.file",
    "http_timeout_ms": 1500,
    "allow_xdg_open": true
  })");
  auto env = mapEnvironment({{"PIMBOLO_PUSH_BASE_URL", "https://push.env"},
                             {"PIMBOLO_ALLOW_XDG_OPEN", "0"},
                             {"PIMBOLO_IMAGE_API_KEY", "k3y"}});
  Settings s = Settings::load(tmp / "settings.json", env);
  EXPECT_EQ(s.string(setting::kRelayBaseUrl), "https://relay.file");  // file
  EXPECT_EQ(s.string(setting::kPushBaseUrl), "https://push.env");     // environment beats file
  EXPECT_EQ(s.integer(setting::kHttpTimeoutMs), 1500);
  EXPECT_FALSE(s.flag(setting::kAllowXdgOpen));
  EXPECT_EQ(s.string(setting::kImageApiKey), "k3y");
  EXPECT_EQ(s.string(setting::kSpeechBaseUrl), "");  // default
  // A missing file is the defaults plus the environment.
  Settings none = Settings::load(tmp / "absent.json", env);
  EXPECT_EQ(none.string(setting::kPushBaseUrl), "https://push.env");
  EXPECT_EQ(none.string(setting::kRelayBaseUrl), "");
}

TEST(SettingsTest, DefaultFileFollowsXdgConfigHome) {
  EXPECT_EQ(Settings::defaultFile(mapEnvironment({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}})),
            fs::path("/cfg/pimbolo/settings.json"));
  EXPECT_EQ(Settings::defaultFile(mapEnvironment({{"HOME", "/home/u"}})),
            fs::path("/home/u/.config/pimbolo/settings.json"));
}

TEST(SettingsTest, BadInputGivesALineAndDefaultsAndNeverShowsASecret) {
  TempDir tmp;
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
    Settings s = Settings::load(tmp / "s.json", mapEnvironment({{"PIMBOLO_HTTP_TIMEOUT_MS", "soon"}}));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.expectLine), std::string::npos) << err;
    EXPECT_NE(err.find("http_timeout_ms"), std::string::npos) << err;
    EXPECT_EQ(err.find("12345678"), std::string::npos);
    EXPECT_EQ(err.find("typo-secret"), std::string::npos);
    EXPECT_EQ(s.string(setting::kSpeechKey), "");
    EXPECT_EQ(s.integer(setting::kHttpTimeoutMs), 30000);
  }
}

TEST(SettingsTest, DescribeShowsSecretsOnlyAsSet) {
  Settings s;
  ASSERT_TRUE(s.set(setting::kSpeechKey, "abcdef0123456789"));
  ASSERT_TRUE(s.set(setting::kSpeechBaseUrl, "https://speech.example"));
  EXPECT_FALSE(s.set("no_such_key", "x"));
  EXPECT_FALSE(s.set(setting::kHttpTimeoutMs, "fast"));
  std::string all;
  for (const auto& line : s.describe()) all += line + "\n";
  EXPECT_EQ(all.find("abcdef0123456789"), std::string::npos);
  EXPECT_NE(all.find("speech_key = (set)"), std::string::npos);
  EXPECT_NE(all.find("image_api_key = (empty)"), std::string::npos);
  EXPECT_NE(all.find("https://speech.example"), std::string::npos);
}

}  // namespace
