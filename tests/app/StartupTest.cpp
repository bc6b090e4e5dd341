/*
 * Starts the app in the test harness and checks what start-up leaves behind: geometry, scenes,
 * music, stored launch data, volumes, listeners and the back key. The tests build a Harness, plain
 * or from HarnessOptions that set the size, profile, environment or documents folder, and read the
 * state through h.s() and the recorded native and audio calls. Time and events move only when a
 * test calls advance or toMenu or emits them. A test that needs earlier data writes AppData.txt
 * before it builds the Harness, and two Harnesses on one TempDir stand for two launches.
 */
#include <gtest/gtest.h>

#include "app/Geometry.hpp"
#include "app/game/AppData.hpp"
#include "app/game/GamesList.hpp"
#include "app/utilities/SoundController.hpp"
#include "support/AppHarness.hpp"

using apptest::Harness;
using apptest::HarnessOptions;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

TEST(Startup, GeometryFollowsTheScreensAspect) {
  struct Case {
    int w, h;
    float W, H;
  };
  // Below an aspect of 1.5 the width stays 960 and the height grows: 960 / (1024 / 768) = 720.
  // From 1.5 on the height stays 640 and the width follows: 640 * 1920 / 1080 = 1137.8.
  const Case cases[] = {
      {1024, 768, 960, 720},               // 4:3
      {960, 640, 960, 640},                // exactly 1.5
      {1920, 1080, 640 * 16 / 9.0f, 640},  // 16:9
  };
  for (const auto& c : cases) {
    HarnessOptions o;
    o.width = c.w;
    o.height = c.h;
    Harness h(o);
    const app::Geometry& g = h.s().geometry;
    EXPECT_NEAR(g._W, c.W, 0.01) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(g._H, c.H);
    EXPECT_FLOAT_EQ(g._w, g._W * 0.5f);
    EXPECT_FLOAT_EQ(g._h, g._H * 0.5f);
    EXPECT_FLOAT_EQ(g._WC, 1460);
    EXPECT_FLOAT_EQ(g._HC, 720);
    EXPECT_EQ(h.s().urlActivityName, "");
  }
}

TEST(Startup, AndroidExtraWidthRoundsUpAndNeedsTwoPositiveSizes) {
  using app::androidExtraSidesWidth;
  // 2400 x 1080 on a 640-high content area: 2400 / 1.6875 = 1422.2, rounded up to 1423.
  EXPECT_FLOAT_EQ(androidExtraSidesWidth(2400, 1080, 1136, 640), 1423 - 1136);
  // 1280 / 640 is a scale of 2, and 2272 / 2 = 1136 leaves nothing over.
  EXPECT_FLOAT_EQ(androidExtraSidesWidth(2272, 1280, 1136, 640), 0);  // exactly as wide
  // 1920 / 2 = 960 is 176 short of 1136; the result stops at 0 instead of going negative.
  EXPECT_FLOAT_EQ(androidExtraSidesWidth(1920, 1280, 1136, 640), 0);  // narrower
  EXPECT_FLOAT_EQ(androidExtraSidesWidth(std::nullopt, std::nullopt, 1136, 640), 0);
  // The height is a divisor in the scale, so 0 has to be caught before the sum.
  EXPECT_FLOAT_EQ(androidExtraSidesWidth(2400, 0, 1136, 640), 0);
  EXPECT_FLOAT_EQ(androidExtraSidesWidth(-5, 1080, 1136, 640), 0);

  // Through start-up: an Android profile's whole screen is wider than the window's content area;
  // the desktop plugin gives nothing (0); an Apple device never asks.
  struct Case {
    const char* profile;
    float extra;
  };
  for (const Case& c : {Case{"android-phone", 1423 - 1136}, Case{"desktop", 0}, Case{"iphone", 0}}) {
    HarnessOptions o;
    o.profile = c.profile;
    Harness h(o);
    EXPECT_FLOAT_EQ(h.s().geometry.androidExtraSidesWidth, c.extra) << c.profile;
  }
}

TEST(Startup, OpensTheSplashThenTheMenuWithMusic) {
  Harness h;
  EXPECT_EQ(h.scene(), "scene.Splash");
  EXPECT_TRUE(h.native().keepScreenAwake());
  h.advance(4000);
  EXPECT_EQ(h.scene(), "scene.Splash");
  // The splash is still up at 4000 ms and gone at 5200 ms, so the test fixes a window for the
  // change, not an exact moment.
  h.advance(1200);
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(h.scenes().getScene("scene.Splash"), nullptr);  // removed once hidden
  ASSERT_FALSE(h.audio().plays().empty());
  EXPECT_EQ(h.audio().plays().back().channel, app::SoundController::kBackground);
  EXPECT_EQ(h.audio().plays().back().loops, -1);
  EXPECT_FLOAT_EQ(h.audio().volume(app::SoundController::kBackground), 0.4f);
  // Every category and activity of the catalogue is on the menu.
  for (const char* id : {"ai_games", "ai_doodle", "abc_spelling_game", "object_matching"})
    EXPECT_TRUE(testsupport::shownById(*h.engine, id)) << id;
}

TEST(Startup, StoreOnFirstAndSecondStartAndResume) {
  TempDir docs;
  HarnessOptions o;
  o.documents = &docs;
  nlohmann::json installed;
  {
    // The block ends the first run before the second Harness opens the same folder; installed
    // carries the first run's record across for comparison.
    Harness h(o);
    auto stored = nlohmann::json::parse(readText(docs / "AppData.txt"));
    ASSERT_TRUE(stored.contains("installation_info"));
    EXPECT_TRUE(stored["installation_info"].contains("installation_time"));
    EXPECT_TRUE(stored["installation_info"]["installation_date"].contains("yday"));
    EXPECT_EQ(stored["number_of_app_launches"], 1);
    EXPECT_FALSE(h.s().appData->getAttribute("bg_sound_off"));  // never written: music on
    installed = stored["installation_info"];
  }
  Harness h(o);
  auto stored = nlohmann::json::parse(readText(docs / "AppData.txt"));
  EXPECT_EQ(stored["installation_info"], installed);
  EXPECT_EQ(stored["number_of_app_launches"], 2);
  h.platform->systemEvents().emit(engine::SystemEventType::Suspend);
  // Coming back from suspension counts as a launch, so the 2 becomes 3, and the file read below
  // shows that it is saved at once.
  h.platform->systemEvents().emit(engine::SystemEventType::Resume);
  EXPECT_EQ(h.s().appData->number("number_of_app_launches"), 3);
  EXPECT_EQ(nlohmann::json::parse(readText(docs / "AppData.txt"))["number_of_app_launches"], 3);
}

TEST(Startup, CorruptStoreStartsEmptyAndIsReplacedByTheNextSave) {
  TempDir docs;
  // Cut off before the closing brace. Neither the 41 nor the switch may be rescued from it, so the
  // count starts again at 1.
  writeText(docs / "AppData.txt", "{\"number_of_app_launches\": 41, \"bg_sound_off\"");
  HarnessOptions o;
  o.documents = &docs;
  Harness h(o);
  auto stored = nlohmann::json::parse(readText(docs / "AppData.txt"));
  EXPECT_EQ(stored["number_of_app_launches"], 1);
  EXPECT_TRUE(stored.contains("installation_info"));
  EXPECT_FALSE(stored.contains("bg_sound_off"));
}

TEST(Startup, UserSwitchesSetTheChannelVolumes) {
  TempDir docs;
  writeText(docs / "AppData.txt", R"({"bg_sound_off": true, "sfx_sound_off": true})");
  HarnessOptions o;
  o.documents = &docs;
  Harness h(o);
  EXPECT_FLOAT_EQ(h.audio().volume(app::SoundController::kBackground), 0);
  EXPECT_FLOAT_EQ(h.audio().volume(app::SoundController::kSfx), 0);
  EXPECT_FLOAT_EQ(h.audio().volume(app::SoundController::kYay), 0);
  // Opening the menu sets the music to 0.4, which must not undo the stored switch.
  h.toMenu();
  EXPECT_FLOAT_EQ(h.audio().volume(app::SoundController::kBackground), 0);  // the menu's 0.4 is only recorded
  EXPECT_FLOAT_EQ(h.s().soundController->bgVolumeValue(), 0.4f);

  // No switch is stored for this run; the simulator profile is silent through the master volume
  // instead of the channels.
  HarnessOptions sim;
  sim.profile = "simulator";
  Harness quiet(sim);
  EXPECT_FLOAT_EQ(quiet.audio().masterVolume(), 0);
}

TEST(Startup, ASoftRestartInstallsItsListenersOnce) {
  Harness h;
  // Both counts are taken before the restarts, so a listener added again by either one shows as a
  // difference.
  size_t events = h.platform->systemEvents().listenerCount();
  size_t keys = h.engine->keyListenerCount();
  h.restart();
  h.restart();
  EXPECT_EQ(h.platform->systemEvents().listenerCount(), events);
  EXPECT_EQ(h.engine->keyListenerCount(), keys);
  // The platform starts once per run; a resume after the restarts counts exactly once.
  long long before = h.s().appData->number("number_of_app_launches");
  // With one listener left over from each of the two restarts, this single resume would add 3
  // instead of 1.
  h.platform->systemEvents().emit(engine::SystemEventType::Suspend);
  h.platform->systemEvents().emit(engine::SystemEventType::Resume);
  EXPECT_EQ(h.s().appData->number("number_of_app_launches"), before + 1);
  // The catalogue is rebuilt and the splash opens again.
  EXPECT_EQ(h.scene(), "scene.Splash");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  h.toMenu();
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
}

TEST(Startup, BackKeyAsksBeforeExitingOnAndroidOnly) {
  HarnessOptions o;
  o.profile = "android-phone";
  Harness h(o);
  // injectKey returns whether the app handled the key; false means it was left to the system.
  EXPECT_TRUE(h.engine->injectKey({"back", true}));
  auto alert = h.native().openAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->request.title, "Alert");
  EXPECT_EQ(alert->request.message, "Are you sure you want to exit?");
  EXPECT_EQ(alert->request.buttons, (std::vector<std::string>{"Cancel", "Yes"}));
  EXPECT_FALSE(h.engine->injectKey({"back", false}));  // the up phase is not handled
  EXPECT_TRUE(h.native().pressAlertButton(0));
  // Time has to run on before the check, so that an exit set off by the answer would show.
  h.advance(50);
  EXPECT_FALSE(h.native().exitRequested());
  h.engine->injectKey({"back", true});
  EXPECT_TRUE(h.native().pressAlertButton(1));
  h.advance(50);
  EXPECT_TRUE(h.native().exitRequested());

  HarnessOptions apple;
  apple.profile = "ipad";
  Harness ipad(apple);
  EXPECT_FALSE(ipad.engine->injectKey({"back", true}));
  EXPECT_FALSE(ipad.native().openAlert());
  EXPECT_TRUE(ipad.s().device->is_iPad);
  EXPECT_EQ(ipad.s().device->keyboardHeight, 107);
}

TEST(Startup, BackShowsOneExitAlertAtATimeAndAnswersItAsCancel) {
  HarnessOptions o;
  o.profile = "android-phone";
  Harness h(o);
  auto openAlerts = [&] {
    size_t n = 0;
    // open is a bool, so the sum counts the alerts still waiting for an answer, while alerts()
    // keeps the closed ones too.
    for (const auto& a : h.native().alerts()) n += a.open;
    return n;
  };
  h.engine->injectKey({"back", true});
  EXPECT_EQ(openAlerts(), 1u);
  h.engine->injectKey({"back", true});  // answers the alert as Cancel
  h.advance(50);
  EXPECT_EQ(openAlerts(), 0u);
  ASSERT_EQ(h.native().alerts().size(), 1u);
  EXPECT_EQ(h.native().alerts()[0].pressed, 0);
  EXPECT_FALSE(h.native().exitRequested());
  // The presses follow each other with no advance between them, so each must see the alert state
  // the previous one left.
  for (int i = 0; i < 5; ++i) h.engine->injectKey({"back", true});  // open, cancel, open, cancel, open
  h.advance(50);
  EXPECT_EQ(openAlerts(), 1u);
  // One alert from the first pair of presses and three from these five, of which the last is still
  // open.
  EXPECT_EQ(h.native().alerts().size(), 4u);
  EXPECT_TRUE(h.native().pressAlertButton(1));
  h.advance(50);
  EXPECT_TRUE(h.native().exitRequested());
}

TEST(Startup, AndroidVersionChoosesImmersiveOrLowProfileBars) {
  struct Case {
    const char* version;
    bool immersive;
  };
  // The versions have to be compared as numbers: as text, "10" would sort before "4.4" and lose
  // immersive mode. A version without a number, such as "beta", falls back to the low-profile
  // bars.
  for (const Case& c :
       {Case{"4.3", false}, Case{"4.4.2", true}, Case{"10", true}, Case{"13", true}, Case{"beta", false}}) {
    HarnessOptions o;
    o.profile = "android-phone";
    o.environment = {{"PIMBOLO_DEVICE_PLATFORM_VERSION", c.version}};
    Harness h(o);
    auto calls = h.native().callsNamed("setImmersiveMode");
    ASSERT_EQ(calls.size(), 1u) << c.version;
    EXPECT_EQ(calls[0].args, nlohmann::json({{"on", c.immersive}})) << c.version;
  }
  HarnessOptions o;
  o.profile = "iphone";
  Harness apple(o);
  EXPECT_TRUE(apple.native().callsNamed("setImmersiveMode").empty());
}
