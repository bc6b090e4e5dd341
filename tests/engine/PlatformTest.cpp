/*
 * Checks how the engine works out which device it runs on and how it assembles its services. A
 * device starts from a named profile, single settings then replace its fields, and an unknown name
 * falls back to the desktop. The platform test writes a settings file, lays an environment over it
 * and builds a Platform on a runtime and a set of files. It does so twice over the same folders,
 * first recording and then headless, to see which services change and that the device id does not.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/device/DeviceProfile.hpp"
#include "engine/platform/Platform.hpp"
#include "support/StandIn.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

TEST(DeviceProfileTest, Profiles) {
  Settings none;
  struct Case {
    std::string name, platform, version;
    // Only the start of the model is compared, so a profile may name a newer model without
    // breaking the test. The simulator's "iP" admits both an iPhone and an iPad.
    std::string modelPrefix;
    bool simulator;
  } cases[] = {
      {"android-phone", "android", "12", "Android", false},
      {"android-13", "android", "13", "Android", false},
      {"iphone", "ios", "17.0", "iPhone", false},
      {"ipad", "ios", "17.0", "iPad", false},
      {"simulator", "ios", "17.0", "iP", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceInfo d = resolveDevice(c.name, none, "id-1");
    EXPECT_EQ(d.platformName, c.platform);
    EXPECT_EQ(d.platformVersion, c.version);
    EXPECT_EQ(d.model.rfind(c.modelPrefix, 0), 0u);
    EXPECT_EQ(d.simulator, c.simulator);
    EXPECT_EQ(d.deviceId, "id-1");
    EXPECT_GT(d.pixelWidth, 0);
    // Profiles describe the screen upright, so the width may not exceed the height.
    EXPECT_LE(d.pixelWidth, d.pixelHeight);
  }
  DeviceInfo desktop = resolveDevice("", none, "id-1");
  EXPECT_EQ(desktop.profile, "desktop");
  EXPECT_FALSE(desktop.simulator);  // so the app is not muted
  EXPECT_EQ(desktop.model.rfind("iP", 0), std::string::npos);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(resolveDevice("toaster", none, "id").profile, "desktop");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("unknown profile toaster"), std::string::npos);
}

TEST(DeviceProfileTest, SettingsOverrideFieldsAndTheCommandLineWins) {
  Settings s;
  s.set(setting::kDeviceProfile, "ipad");
  s.set(setting::kDeviceModel, "Model \"X\"");
  s.set(setting::kDeviceId, "fixed");
  s.set(setting::kDeviceSimulator, false);
  s.set(setting::kDeviceCountry, "GB");
  s.set(setting::kDevicePixelWidth, 720);
  // The profile argument is empty, so the one in the settings applies. The id passed in is only a
  // default: "fixed" from the settings replaces "stable".
  DeviceInfo fromSetting = resolveDevice("", s, "stable");
  EXPECT_EQ(fromSetting.profile, "ipad");
  EXPECT_EQ(fromSetting.model, "Model \"X\"");
  EXPECT_EQ(fromSetting.deviceId, "fixed");
  EXPECT_EQ(fromSetting.country, "GB");
  EXPECT_EQ(fromSetting.pixelWidth, 720);
  // A profile named by the caller beats the profile setting, but the settings for single fields
  // still apply on top of it, as the next check shows.
  EXPECT_EQ(resolveDevice("simulator", s, "stable").profile, "simulator");
  EXPECT_FALSE(resolveDevice("simulator", s, "stable").simulator);  // forced off by the setting

  // The encoding and the modifier are cut off. A language without a country is still a locale,
  // with an empty country, while "C", "POSIX" and an empty text give none at all.
  struct L {
    std::string text;
    std::optional<std::pair<std::string, std::string>> want;
  } locales[] = {{"en_GB.UTF-8", std::make_pair("en", "GB")},
                 {"de_DE@euro", std::make_pair("de", "DE")},
                 {"fr", std::make_pair("fr", "")},
                 {"C", std::nullopt},
                 {"POSIX", std::nullopt},
                 {"", std::nullopt}};
  for (const auto& l : locales) EXPECT_EQ(parseLocale(l.text), l.want) << l.text;
}

TEST(PlatformTest, BuildsEachServiceFromTheOptions) {
  TempDir tmp;
  // The timeout is set only here, while the relay address is also in the environment below and
  // must lose to it.
  writeText(tmp / "cfg/settings.json", R"({"http_timeout_ms": 400, "relay_base_url": "http://relay.file"})");
  writeText(tmp / "res/game/parameters.json", "{}");
  Files files{{tmp / "res"}, tmp / "docs"};
  PlatformOptions opts;
  opts.settingsFile = tmp / "cfg/settings.json";
  opts.profile = "android-13";
  opts.recording = true;
  // Declares the setting and the prefix of its variable: relay_base_url is looked up as
  // APP_RELAY_BASE_URL.
  opts.settings = {{{"relay_base_url", SettingType::String, "", false}}, "APP_"};
  opts.environment = std::map<std::string, std::string>{{"APP_RELAY_BASE_URL", "http://relay.env"}};
  // Kept outside both blocks, because the first platform is gone before the second is built.
  std::string firstId;
  {
    Runtime rt;
    Platform p(rt, files, opts);
    EXPECT_EQ(p.settings().string("relay_base_url"), "http://relay.env");
    EXPECT_EQ(p.curl().defaultTimeoutMs(), 400);
    // The platform refers to the caller's Files and makes no copy, so that object has to outlive
    // it.
    EXPECT_EQ(&p.files(), &files);
    EXPECT_TRUE(p.files().exists("game/parameters.json", Folder::Resource));
    EXPECT_EQ(p.files().documentsDir(), tmp / "docs");
    EXPECT_EQ(p.device().platformVersion, "13");
    ASSERT_NE(p.recordingAudio(), nullptr);
    ASSERT_NE(p.recordingNative(), nullptr);
    ASSERT_NE(p.recordingHttp(), nullptr);
    EXPECT_EQ(p.desktopNative(), nullptr);
    firstId = p.device().deviceId;
    EXPECT_EQ(firstId.size(), 32u);

    // A request through the platform is recorded and completes on the loop.
    standin::StandInServer server;
    ASSERT_TRUE(server.start());
    server.setDefault("POST", "/logEvent", standin::Reply(200, "{}"));
    bool done = false;
    HttpRequest r;
    r.method = "POST";
    r.url = server.url("/logEvent");
    r.body = "{}";
    p.http().request(r, [&](const HttpResponse& resp) { done = resp.status == 200; });
    // The answer is delivered by the runtime's loop, so the loop has to run until the callback has
    // set the flag.
    EXPECT_TRUE(rt.runUntil([&] { return done; }));
    EXPECT_EQ(p.recordingHttp()->requests().size(), 1u);
  }
  {
    Runtime rt;
    // Without recording, the desktop services take the place of the recorders, even when headless.
    opts.recording = false;
    opts.headless = true;
    Platform again(rt, files, opts);
    EXPECT_EQ(again.device().deviceId, firstId);  // one id per installation
    EXPECT_NE(again.desktopNative(), nullptr);
    EXPECT_EQ(again.recordingAudio(), nullptr);
    EXPECT_EQ(again.native().pushToken(), "notoken");
  }
}

}  // namespace
