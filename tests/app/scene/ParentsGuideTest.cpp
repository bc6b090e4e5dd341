/*
 * Checks the parents' screen: its sound switches, the tiles and tap zones that call native
 * services, and the rating popups, together with the support mail they lead to. The screen tests
 * open it through openScreen() and then tap by id, reading the outcome from the recorded audio,
 * the recorded native calls or the stored AppData.txt. Leaving the screen destroys it, so a later
 * visit needs a new lookup and shows its switches from stored data. The mail tests skip the screen
 * and call Utility directly, since the body depends on the device profile and the network state.
 */
#include <gtest/gtest.h>

#include "app/config.hpp"
#include "app/game/AppData.hpp"
#include "app/scene/ParentsGuide.hpp"
#include "app/sceneWidgets/RatePopups.hpp"
#include "app/sceneWidgets/RateUsPopup.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"
#include "support/MissingAssets.hpp"

using app::ParentsGuide;
using app::SoundController;
using apptest::Harness;
using apptest::HarnessOptions;

namespace {

const std::map<std::string, std::string> kSettings = {
    {"PIMBOLO_SUPPORT_MAIL", "help@example.org"},
    {"PIMBOLO_STORE_PAGE_URL_APPLE", "https://apps.example.org/pimbolo"},
    {"PIMBOLO_STORE_PAGE_URL_GOOGLE", "https://play.example.org/pimbolo"},
    {"PIMBOLO_DEVELOPER_PAGE_URL_APPLE", "https://apps.example.org/maker"},
    {"PIMBOLO_DEVELOPER_PAGE_URL_GOOGLE", "https://play.example.org/maker"},
    {"PIMBOLO_SUPPORT_PAGE_URL", "https://maker.example.org/support"},
    {"PIMBOLO_SUPPORT_ARTICLE_URL", "https://help.example.org/sound"},
};

// Without settings the environment stays empty, which is how a test gets unset addresses. docs is
// passed on as a pointer, so the folder must outlive the harness; the tests declare it first.
HarnessOptions options(const std::string& profile, bool settings = true,
                       const testsupport::TempDir* docs = nullptr) {
  HarnessOptions o;
  o.profile = profile;
  if (settings) o.environment = kSettings;
  o.documents = docs;
  return o;
}

// Opens the parents' screen the way the gear does once the gate is answered.
void openScreen(Harness& h) {
  h.toMenu();
  // ASSERT macros need a function returning void, and a failure here leaves only this helper, not
  // the calling test.
  ASSERT_EQ(h.scene(), "scene.MainScrollMenu");
  h.scenes().gotoScene(ParentsGuide::kName);
  h.advance(600);
  ASSERT_EQ(h.scene(), ParentsGuide::kName);
}

ParentsGuide& screen(Harness& h) {
  // The scene is looked up on each call because closing the screen removes it. Call this only
  // while the screen exists, and do not keep the reference past a close.
  return *dynamic_cast<ParentsGuide*>(h.scenes().getScene(ParentsGuide::kName));
}

// Which of the switch's two pictures is opaque.
bool showsOff(const app::SettingsSwitch& sw) {
  // Child 0 is the "off" picture and child 1 the "on" picture. Both alphas are compared exactly,
  // so during a fade neither this nor showsOn() is true.
  return sw.child(0)->alpha == 1 && sw.child(1)->alpha == 0;
}
bool showsOn(const app::SettingsSwitch& sw) {
  return sw.child(0)->alpha == 0 && sw.child(1)->alpha == 1;
}

void revealTroubleshooting(Harness& h) {
  auto* panel =
      dynamic_cast<engine::ScrollView*>(engine::findShownById(h.engine->stage(), "troubleshooting"));
  ASSERT_NE(panel, nullptr);
  panel->setContentPosition(std::nullopt, -10000);  // clamped to the end
}

}  // namespace

TEST(ParentsGuide, SwitchesAreStoredAndAppliedToTheChannelsAtOnce) {
  testsupport::TempDir docs;
  Harness h(options("desktop", true, &docs));
  testsupport::NoMissingAssets noMissing(h.files());
  openScreen(h);
  engine::RecordingAudio& audio = h.audio();
  ParentsGuide& g = screen(h);
  ASSERT_TRUE(g.sfxSwitch() && g.bgSwitch());
  // Nothing stored: both sounds on.
  EXPECT_FALSE(g.sfxSwitch()->getState());
  // getState() answers whether the sound is switched off, so false here goes with the "on" picture
  // checked below.
  EXPECT_FALSE(g.bgSwitch()->getState());
  EXPECT_TRUE(showsOn(*g.sfxSwitch()));
  EXPECT_TRUE(showsOn(*g.bgSwitch()));
  ASSERT_TRUE(audio.isPlaying(SoundController::kBackground));  // the menu's music
  EXPECT_FLOAT_EQ(audio.volume(SoundController::kBackground), 0.4f);

  // Reads the file anew on each call, so the checks see what has really been written and not a
  // value held in memory.
  auto stored = [&] { return nlohmann::json::parse(testsupport::readText(docs / "AppData.txt")); };
  struct Step {
    const char* id;
    const char* key;
    bool off;
    float bg, sfx;
  };
  // The steps build on each other, and bg and sfx are the volumes expected after each one. Music
  // off gives 0 and 1, effects off then gives 0 and 0, music on gives 0.4 and 0, and effects on
  // restores 0.4 and 1.
  const Step steps[] = {
      {"bg_sound", "bg_sound_off", true, 0, 1},
      {"sfx_sound", "sfx_sound_off", true, 0, 0},
      {"bg_sound", "bg_sound_off", false, 0.4f, 0},
      {"sfx_sound", "sfx_sound_off", false, 0.4f, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.id) + (s.off ? " off" : " on"));
    ASSERT_TRUE(h.tap(s.id));
    EXPECT_EQ(stored()[s.key], s.off);
    EXPECT_FLOAT_EQ(audio.volume(SoundController::kBackground), s.bg);
    EXPECT_FLOAT_EQ(audio.volume(SoundController::kSfx), s.sfx);
    EXPECT_FLOAT_EQ(audio.volume(SoundController::kYay), s.sfx);
    EXPECT_FLOAT_EQ(audio.volume(SoundController::kWord), 1);  // spoken words are always heard
    // The file and the volumes are checked before any time passes, because they change with the
    // tap. Only the pictures need the fade to finish.
    h.advance(app::SettingsSwitch::kFadeMs);
    auto* sw = dynamic_cast<app::SettingsSwitch*>(engine::findShownById(h.engine->stage(), s.id));
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->getState(), s.off);
    EXPECT_TRUE(s.off ? showsOff(*sw) : showsOn(*sw));
  }
  EXPECT_TRUE(audio.isPlaying(SoundController::kBackground));  // silenced, never stopped

  // Leave with music off, come back: a new screen that shows the stored switches.
  ASSERT_TRUE(h.tap("bg_sound"));
  ASSERT_TRUE(h.tapAndSettle("close"));
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  // The scene is gone, so g must not be used from here on; the second visit fetches its own
  // reference.
  EXPECT_EQ(h.scenes().getScene(ParentsGuide::kName), nullptr);
  EXPECT_FLOAT_EQ(audio.volume(SoundController::kBackground), 0);  // the menu's 0.4 waits for music on
  h.scenes().gotoScene(ParentsGuide::kName);
  h.advance(600);
  ParentsGuide& again = screen(h);
  EXPECT_TRUE(again.bgSwitch()->getState());
  EXPECT_TRUE(showsOff(*again.bgSwitch()));
  EXPECT_FALSE(again.sfxSwitch()->getState());
}

TEST(ParentsGuide, TilesAndTapZonesReachTheNativeServices) {
  struct Case {
    const char* profile;
    const char* id;
    const char* call;   // the native call expected
    const char* value;  // its url, or the share link, or the mail's recipient
  };
  // Sharing and the developer page are tried on both profiles because the address depends on the
  // platform: desktop takes the Google one, iPhone the Apple one.
  const Case cases[] = {
      {"desktop", "support", "composeMail", "help@example.org"},
      {"desktop", "contact_tarnowel", "composeMail", "help@example.org"},
      {"desktop", "share", "share", "https://play.example.org/pimbolo"},
      {"iphone", "share", "share", "https://apps.example.org/pimbolo"},
      {"desktop", "more_apps", "openUrl", "https://play.example.org/maker"},
      {"iphone", "more_apps", "openUrl", "https://apps.example.org/maker"},
      {"desktop", "soft_mute_info", "openUrl", "https://maker.example.org/support"},
      {"desktop", "apple_music_refrence", "openUrl", "https://help.example.org/sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " " + c.id);
    // A new harness for each case starts with an empty call record, so the single call expected
    // below can only come from this tap.
    Harness h(options(c.profile));
    openScreen(h);
    revealTroubleshooting(h);
    ASSERT_TRUE(h.tap(c.id));
    const auto& calls = h.native().calls();
    std::vector<engine::NativeCall> made;
    // Other native calls may be recorded while the app starts, so only the three kinds a tap can
    // cause are kept.
    for (const auto& call : calls)
      if (call.name == "composeMail" || call.name == "share" || call.name == "openUrl") made.push_back(call);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].name, c.call);
    if (made[0].name == "composeMail") {
      EXPECT_EQ(made[0].args["to"], nlohmann::json::array({c.value}));
      EXPECT_NE(made[0].args["body"].get<std::string>().find("\nRateUsFeedback : false\n"),
                std::string::npos);
    } else if (made[0].name == "share") {
      EXPECT_EQ(made[0].args["url"], c.value);
      EXPECT_EQ(made[0].args["message"], ParentsGuide::kShareText);
    } else {
      EXPECT_EQ(made[0].args["url"], c.value);
    }
    EXPECT_EQ(h.scene(), ParentsGuide::kName);
  }
}

TEST(ParentsGuide, AddressesThatAreNotSetOpenNothing) {
  Harness h(options("desktop", false));
  openScreen(h);
  revealTroubleshooting(h);
  // The tap itself must succeed, which proves that the zones are present and reachable; only the
  // opening is left out.
  for (const char* id : {"more_apps", "soft_mute_info", "apple_music_refrence"}) ASSERT_TRUE(h.tap(id));
  EXPECT_TRUE(h.native().openedUrls().empty());
  // The support mail still opens; the user fills in the recipient.
  ASSERT_TRUE(h.tap("support"));
  ASSERT_EQ(h.native().mails().size(), 1u);
  EXPECT_TRUE(h.native().mails()[0].to.empty());
}

TEST(ParentsGuide, RateUsShowsThePopupWhateverTheCountAndKeepsTheStoredDate) {
  Harness h(options("desktop"));
  testsupport::NoMissingAssets noMissing(h.files());
  openScreen(h);
  // A first launch is the telling case: the popup must appear on request however few launches were
  // counted.
  ASSERT_EQ(h.s().appData->number("number_of_app_launches"), 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(h.tap("ratings"));
    h.advance(app::RatePopupFrame::kScaleMs);
    EXPECT_TRUE(testsupport::shownById(*h.engine, "rate_us_popup"));
    // While it is up the screen cannot be left: its close button is covered.
    ASSERT_TRUE(h.tap("star_2"));
    ASSERT_TRUE(h.tap("rate_now"));
    h.advance(app::RatePopupFrame::kScaleMs * 2);
    ASSERT_TRUE(h.tap("feedback"));
    h.advance(app::RatePopupFrame::kScaleMs);
    EXPECT_EQ(h.scene(), ParentsGuide::kName);
  }
  ASSERT_EQ(h.native().mails().size(), 2u);
  EXPECT_NE(h.native().mails()[1].body.find("\nRateUsFeedback : true\n"), std::string::npos);
  EXPECT_FALSE(h.s().appData->getAttribute("rate_us_popup_shown_date"));
  int popups = 0;
  // Each comparison adds 1 or 0, so this counts the rating popups directly on the stage. After two
  // rounds a result of 2 would mean that the first was left behind.
  for (const auto& child : h.engine->stage().children()) popups += child->id == "rate_us_popup";
  EXPECT_EQ(popups, 1);  // the earlier one was taken away

  // Its popups leave with the screen.
  ASSERT_TRUE(h.tap("ratings"));
  h.advance(app::RatePopupFrame::kScaleMs);
  // Fetched while the screen exists, because after the close there is no scene to ask. It is kept
  // to check the popup's own removed state.
  auto popup = screen(h).ratePopups().ratePopup();
  // Two elements answer to "close". The popup covers the screen's button, so this tap closes the
  // popup and the next one leaves the screen.
  ASSERT_TRUE(h.tap("close"));
  h.advance(app::RatePopupFrame::kScaleMs);
  ASSERT_TRUE(h.tapAndSettle("close"));
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_TRUE(popup->removed());
}

TEST(SupportMail, BodyCarriesTheDevicesDetails) {
  Harness h(options("iphone"));
  h.toMenu();
  app::Utility& u = *h.s().utility;
  const std::string v = config::kAppVersion;
  // Both connections are reported as present, and the body below names only Wifi, so Wifi takes
  // precedence over cellular.
  u.networkListener(true, true);
  app::EmailOptions plain;
  EXPECT_EQ(u.supportMailBody(h.s(), plain),
            "\n\n--[[Pimbolo Quillet Support Info]]--\n"
            "App Version String : " +
                v +
                "\n"
                "ArchitectureInfo : NoArchitectureInfo\n"
                "Manufacturer : Apple\n"
                "Model : iPhone\n"
                "Name : NoName\n"
                "Platform : ios\n"
                "PlatformVersion : 17.0\n"
                "LanguageCode : en\n"
                "CountryCode : US\n"
                "LocalLanguage : en\n"
                "App Version : " +
                v +
                "\n"
                "Connection : Wifi\n"
                "RateUsFeedback : false\n"
                "\n"
                "Write your feedback here.\n");
  struct Case {
    bool wifi, cellular;
    const char* line;
  };
  // A null line marks the case with no connection, where the body must leave out the Connection
  // line altogether instead of printing an empty value.
  for (Case c : {Case{false, true, "Connection : Cellular\n"}, Case{false, false, nullptr}}) {
    u.networkListener(c.wifi, c.cellular);
    std::string body = u.supportMailBody(h.s(), plain);
    if (c.line)
      EXPECT_NE(body.find(c.line), std::string::npos);
    else
      EXPECT_EQ(body.find("Connection"), std::string::npos);
  }
}

TEST(SupportMail, CrashReportAttachesAFileOfItsFolderOnly) {
  testsupport::TempDir docs;
  Harness h(options("desktop", true, &docs));
  h.toMenu();
  testsupport::writeText(docs / "crash.json", R"({"message":"boom"})");
  app::Utility& u = *h.s().utility;
  // Wifi is reported on purpose: the missing Connection line checked at the end then comes from
  // the desktop profile and not from a lack of network.
  u.networkListener(true, false);
  app::EmailOptions crash;
  crash.isCrashReport = true;
  crash.attachment = app::MailAttachmentSpec{engine::Folder::Documents, "crash.json", "application/json"};
  ASSERT_TRUE(u.showEmailPopup(h.s(), crash));
  // This name leads out of the folder, and the next one has no file behind it. Neither gets an
  // attachment, yet both mails still open, which makes three in all.
  crash.attachment->filename = "../crash.json";
  u.showEmailPopup(h.s(), crash);
  crash.attachment->filename = "missing.json";
  u.showEmailPopup(h.s(), crash);

  const auto& mails = h.native().mails();
  ASSERT_EQ(mails.size(), 3u);
  ASSERT_EQ(mails[0].attachments.size(), 1u);
  EXPECT_EQ(mails[0].attachments[0].file, docs.path() / "crash.json");
  EXPECT_EQ(mails[0].attachments[0].filename, "crash.json");
  EXPECT_EQ(mails[0].attachments[0].mimeType, "application/json");
  EXPECT_TRUE(mails[1].attachments.empty());
  EXPECT_TRUE(mails[2].attachments.empty());
  const std::string& body = mails[0].body;
  EXPECT_NE(body.find("\nRateUsFeedback : false\nCrashReport : true\n\nWrite your feedback here.\n"),
            std::string::npos);
  EXPECT_EQ(body.find("Connection"), std::string::npos);  // only Apple devices say how they connect
  // On this profile the version comes from androidVersionString, while the iPhone body above uses
  // config::kAppVersion.
  EXPECT_NE(body.find("\nApp Version : " + h.s().androidVersionString + "\n"), std::string::npos);
}
