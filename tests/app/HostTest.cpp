// The host that main and the harness build: one Files for the engine and the platform, so a
// picture saved into the documents folder shows by its name, and the folders follow the options.

#include <gtest/gtest.h>

#include "app/AppSettings.hpp"
#include "app/Host.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Mask.hpp"
#include "engine/display/Shapes.hpp"
#include "support/AppHarness.hpp"
#include "support/Images.hpp"
#include "support/MissingAssets.hpp"

namespace fs = std::filesystem;
using apptest::Harness;
using testsupport::TempDir;

TEST(Host, APictureSavedInTheDocumentsFolderShowsByItsName) {
  Harness h;
  h.toMenu();
  testsupport::NoMissingAssets noMissing(h.files());
  engine::Engine& e = *h.engine;
  EXPECT_EQ(&e.files(), &h.platform->files());

  // What a drawing screen does: capture the drawing, then show the saved file.
  auto drawing = engine::make<engine::Rect>(&e.stage(), 120, 80);
  drawing->setFillColor({0.9f, 0.1f, 0.1f, 1});
  ASSERT_TRUE(e.captureToDocuments(*drawing, "doodles/drawing_1.png"));
  drawing->removeSelf();
  EXPECT_TRUE(fs::is_regular_file(h.docs() / "doodles/drawing_1.png"));
  EXPECT_EQ(engine::imageFileSize(e.files(), "doodles/drawing_1.png"), std::make_pair(120, 80));
  // A picture the app wrote there by itself (a downloaded story page) shows the same way.
  ASSERT_TRUE(testsupport::writeSolidPng(h.docs() / "stories/page_1.png", 40, 40, 20, 20, 220));

  auto saved = engine::make<engine::Image>(&e.stage(), "doodles/drawing_1.png", 120, 80);
  saved->setPosition(300, 300);
  auto page = engine::make<engine::Image>(&e.stage(), "stories/page_1.png", 40, 40);
  page->setPosition(600, 300);
  // A colouring page's mask from the documents folder works too.
  engine::Mask mask(e.files(), "stories/page_1.png");
  EXPECT_TRUE(mask.usable());

  TempDir shots;
  ASSERT_TRUE(e.screenshot((shots / "screen.png").string()));
  auto red = testsupport::pixelAt((shots / "screen.png").string(), 300, 300);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g, 60);
  auto blue = testsupport::pixelAt((shots / "screen.png").string(), 600, 300);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 60);
}

TEST(Host, CaptureRefusesNamesOutsideTheDocumentsFolder) {
  Harness h;
  auto shape = engine::make<engine::Rect>(&h.engine->stage(), 10, 10);
  for (const char* name : {"../outside.png", "/tmp/pimbolo-absolute.png", "", ".", "doodles/../../up.png"}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(h.engine->captureToDocuments(*shape, name)) << name;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("capture refused"), std::string::npos) << name;
  }
  EXPECT_FALSE(fs::exists(h.docs().parent_path() / "outside.png"));
  EXPECT_FALSE(fs::exists("/tmp/pimbolo-absolute.png"));
}

TEST(Host, FoldersFollowTheOptionsAndTheUsersDataFolder) {
  TempDir home, pack;
  app::HostOptions o;
  o.headless = true;
  o.recording = true;
  o.packs = {pack.path()};
  o.environment = std::map<std::string, std::string>{{"XDG_DATA_HOME", (home / "data").string()}};
  {
    app::Host host(o);
    EXPECT_EQ(host.files.documentsDir(), home / "data/pimbolo");
    std::vector<fs::path> dirs = {pack.path()};
    for (const auto& d : app::builtInResourceDirs()) dirs.push_back(d);
    EXPECT_EQ(host.files.resourceDirs(), dirs);
    EXPECT_EQ(&host.platform.files(), &host.files);
    EXPECT_EQ(&host.engine.files(), &host.files);
  }
  o.documentsDir = home / "given";
  app::Host given(o);
  EXPECT_EQ(given.files.documentsDir(), home / "given");
}

TEST(Host, SettingsComeFromTheAppsFileKeysAndEnvironmentPrefix) {
  TempDir home;
  testsupport::writeText(
      home / "config/pimbolo/settings.json",
      R"({"relay_base_url": "https://relay.file", "store_page_url_google": "https://store.file",
                             "http_timeout_ms": 1200})");
  app::HostOptions o;
  o.headless = true;
  o.documentsDir = home / "docs";
  o.environment = std::map<std::string, std::string>{{"XDG_CONFIG_HOME", (home / "config").string()},
                                                     {"PIMBOLO_PUSH_APP_ID", "push-env"},
                                                     {"PIMBOLO_HTTP_TIMEOUT_MS", "900"}};
  {
    app::Host host(o);
    const engine::Settings& s = host.platform.settings();
    EXPECT_EQ(s.string(app::setting::kRelayBaseUrl), "https://relay.file");
    EXPECT_EQ(s.string(app::setting::kPushAppId), "push-env");
    EXPECT_EQ(s.integer(engine::setting::kHttpTimeoutMs), 900);  // the environment wins
    // The desktop's store review opens the app's store page.
    auto* desktop = host.platform.desktopNative();
    ASSERT_NE(desktop, nullptr);
    desktop->keepRecords(true);
    desktop->requestStoreReview("org.example.app");
    ASSERT_FALSE(desktop->openedUrls().empty());
    EXPECT_EQ(desktop->openedUrls().back(), "https://store.file");
  }
  // A settings file named on the command line that is not there: a line, and the defaults.
  o.settingsFile = home / "absent.json";
  testing::internal::CaptureStderr();
  app::Host named(o);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("absent.json does not exist"), std::string::npos);
  EXPECT_EQ(named.platform.settings().string(app::setting::kRelayBaseUrl), "");
  EXPECT_EQ(named.platform.settings().string(app::setting::kPushAppId), "push-env");
}
