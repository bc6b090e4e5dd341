/*
 * Checks what happens after an uncaught error in the app: the screen it puts up, the analytics
 * event it sends, the mail it composes and the restart that closing it starts. Most tests build a
 * Harness, throw through raise or call reportError directly, then look at the stage, the recorded
 * HTTP requests or the files in the documents folder. State that outlives a restart is read
 * through h.kept, while h.s() has to be asked again after one because the services behind it are
 * rebuilt. The last test goes through the same steps in the built binary.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <stdexcept>

#include "app/ErrorController.hpp"
#include "app/ErrorViewUI.hpp"
#include "app/ProjectModules.hpp"
#include "app/game/AppData.hpp"
#include "app/game/GamesList.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"

using app::ErrorController;
using app::ErrorViewUI;
using apptest::Harness;
using apptest::HarnessOptions;

namespace {

// An unreachable relay: every event is still seen by the recording HTTP client, then queued.
HarnessOptions offlineRelay(const std::string& profile = "desktop") {
  HarnessOptions o;
  o.profile = profile;
  o.environment = {{"PIMBOLO_RELAY_BASE_URL", "http://127.0.0.1:1"}};
  return o;
}

// The throw happens inside a timer callback, not in the caller, so the runtime catches it as an
// app error and its trace reads "in timer". The 40 ms give the zero-delay timer a chance to fire
// before the test goes on.
void raise(Harness& h, const std::string& message) {
  h.engine->runtime().performWithDelay(0, [message] { throw std::runtime_error(message); });
  h.advance(40);
}

// The events of a type, each once: a resend of a queued event repeats its body exactly.
std::vector<nlohmann::json> eventsNamed(Harness& h, const std::string& type) {
  std::vector<nlohmann::json> out;
  std::set<std::string> seen;
  for (const auto& r : h.platform->recordingHttp()->requests()) {
    // Two separate errors with equal bodies would also count as one here, so a test that expects
    // two events needs something in their bodies to differ.
    if (!seen.insert(r.body).second) continue;
    // With exceptions turned off, a body that is not JSON parses to a discarded value, which
    // is_object then rejects. A missing event_type reads as null on this local copy and matches no
    // type.
    auto body = nlohmann::json::parse(r.body, nullptr, false);
    if (body.is_object() && body["event_type"] == type) out.push_back(body);
  }
  return out;
}

// Looks at the direct children of the stage only, and leaves out a screen that is marked removed
// but still listed there.
size_t crashScreensOnStage(Harness& h) {
  size_t n = 0;
  for (const auto& c : h.engine->stage().children())
    if (c->id == "crash_screen" && !c->removed()) ++n;
  return n;
}

}  // namespace

// Characters are dropped, not replaced by a blank: "7) >= this->size()" keeps both blanks around
// the lost ">=" and gives "7  thissize", while "null\n\tin" closes up to "nullin". The two bytes
// of the accented letter stay, the control bytes 7F and 01 go.
TEST(CrashText, CleaningForAnalyticsKeepsLettersDigitsBlanksAndNonAscii) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"vector::_M_range_check: __n (which is 7) >= this->size() (which is 3)",
       "vectorMrangecheck n which is 7  thissize which is 3"},
      {"[json.exception.type_error.302] type must be string, but is null\n\tin timer",
       "jsonexceptiontypeerror302 type must be string but is nullin timer"},
      {"caf\xC3\xA9 \x7F\x01ok", "caf\xC3\xA9 ok"},
      {"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorController::cleanForAnalytics(c.in), c.out) << c.in;
}

// Each occurrence of the folder is cut out, in the middle of the text as well as at its start, and
// what follows it remains as a relative path.
TEST(CrashText, TheResourceFolderLeavesTheShownTextsAsPlainText) {
  const std::vector<std::string> folders = {"/opt/pimbolo-2.6/res.d/"};
  EXPECT_EQ(
      ErrorViewUI::withoutFolders(
          "/opt/pimbolo-2.6/res.d/game/parameters.json: parse error at line 3; /opt/pimbolo-2.6/res.d/x",
          folders),
      "game/parameters.json: parse error at line 3; x");
  // The dot and the dash are not patterns: a look-alike path stays.
  EXPECT_EQ(ErrorViewUI::withoutFolders("/opt/pimbolo_2x6/resxd/game", folders),
            "/opt/pimbolo_2x6/resxd/game");
  // With no folders to remove, the text comes back as it was.
  EXPECT_EQ(ErrorViewUI::withoutFolders("unchanged", {}), "unchanged");
}

// The messages differ, so each error has its own event, but the later screen takes the place of
// the earlier one.
TEST(CrashScreen, TwoErrorsLeaveOneScreenShowingTheSecondAndSendTwoEvents) {
  Harness h(offlineRelay());
  h.toMenu();
  raise(h, "first failure");
  raise(h, "second failure");
  EXPECT_EQ(crashScreensOnStage(h), 1u);
  ASSERT_TRUE(h.kept.errorController.crashScreen());
  EXPECT_EQ(h.kept.errorController.crashScreen()->reportedMessage(), "second failure");
  auto crashes = eventsNamed(h, ErrorController::kCrashEvent);
  ASSERT_EQ(crashes.size(), 2u);
  const auto& props = crashes[1]["event_properties"];
  EXPECT_EQ(props["error_message"], "second failure");
  EXPECT_EQ(props["error_stack_trace"], "in timer");
  EXPECT_EQ(props["device_type"], "Android");
  EXPECT_TRUE(props.contains("app_version"));
  EXPECT_TRUE(props.contains("platform_version"));
  // The crash screen stays above what the scene below does next, and nothing beneath is touched.
  EXPECT_EQ(h.engine->stage().children().back()->id, "crash_screen");
  // This thumbnail would open a game if the tap reached the menu; the scene staying the same shows
  // that the crash screen takes the touch.
  h.tapAndSettle("abc_spelling_game");
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
}

// An event is held back by its message alone: the same text arrives from a frame listener and from
// timers, with different traces, and is sent once.
TEST(CrashScreen, AnErrorOnEveryFrameShowsOneScreenAndOneEvent) {
  Harness h(offlineRelay());
  h.toMenu();
  int calls = 0;
  h.engine->runtime().addFrameListener([&](engine::Ms) {
    ++calls;
    throw std::runtime_error("broken every frame");
  });
  h.advance(2000);
  EXPECT_EQ(calls, 1);  // the listener that threw is not called again
  // The same error again from elsewhere keeps the screen and sends nothing more.
  raise(h, "broken every frame");
  raise(h, "broken every frame");
  h.advance(1000);
  EXPECT_EQ(crashScreensOnStage(h), 1u);
  EXPECT_EQ(eventsNamed(h, ErrorController::kCrashEvent).size(), 1u);
  // A repeated message with another trace shows it, but is still sent once.
  h.engine->runtime().addFrameListener([](engine::Ms) { throw std::runtime_error("broken every frame"); });
  h.advance(100);
  EXPECT_EQ(h.kept.errorController.crashScreen()->reportedTrace(), "in frame");
  EXPECT_EQ(eventsNamed(h, ErrorController::kCrashEvent).size(), 1u);
}

// Reports the empty error directly, since both the message and the trace have to be empty here.
// The simulator profile differs only in the event: its screen still appears.
TEST(CrashScreen, AnEmptyErrorShowsNothingAndTheSimulatorSendsNoEvent) {
  Harness h(offlineRelay());
  h.engine->runtime().reportError("", "");
  EXPECT_EQ(crashScreensOnStage(h), 0u);
  EXPECT_TRUE(eventsNamed(h, ErrorController::kCrashEvent).empty());

  Harness sim(offlineRelay("simulator"));
  raise(sim, "on the simulator");
  EXPECT_EQ(crashScreensOnStage(sim), 1u);
  EXPECT_TRUE(eventsNamed(sim, ErrorController::kCrashEvent).empty());
}

// Uses the harness's real resource folder in both texts, so the screen and the attachment can be
// told apart: the screen shows the paths without the folder, the JSON file keeps them whole.
TEST(CrashScreen, TheReportMailCarriesTheUnshortenedMessageAndTrace) {
  Harness h;
  h.toMenu();
  const std::string folder = h.kept.errorController.resourceFolders().front();
  const std::string message = folder + "game/parameters.json: unexpected \"end\" of input";
  const std::string trace =
      "in timer\n\t" + folder + "game/parameters.json at line 7\n" + std::string(3000, 'x');
  h.engine->runtime().reportError(message, trace);
  ErrorViewUI* screen = h.kept.errorController.crashScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->shownMessage(), "game/parameters.json: unexpected \"end\" of input");
  EXPECT_EQ(screen->shownTrace().find(folder), std::string::npos);

  ASSERT_TRUE(h.tap("report"));
  ASSERT_TRUE(h.tap("report"));
  ASSERT_EQ(h.native().mails().size(), 2u);  // each press opens the composer again
  const engine::MailRequest& mail = h.native().mails().back();
  EXPECT_NE(mail.body.find("CrashReport : true"), std::string::npos);
  EXPECT_EQ(mail.subject, "Feedback");
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(mail.attachments[0].filename, "crash.json");
  EXPECT_EQ(mail.attachments[0].mimeType, "application/json");
  EXPECT_EQ(mail.attachments[0].file, h.docs() / "crash.json");
  auto crash = nlohmann::json::parse(testsupport::readText(mail.attachments[0].file));
  // Compares the whole object, so an added or renamed key in crash.json fails here too.
  EXPECT_EQ(crash, (nlohmann::json{{"errorTitle", message}, {"errorExplanation", trace}}));
  // The screen stays after a report.
  EXPECT_EQ(crashScreensOnStage(h), 1u);
}

TEST(CrashScreen, AVeryLongMessageIsCutOnTheScreenAndKeptWholeInTheReport) {
  Harness h;
  h.toMenu();
  // The two-byte letter in front makes the character count differ from the byte count, so a cut
  // that mixes up the two would show.
  std::string message = "\xC3\xA9" + std::string(1 << 20, 'm');  // a megabyte, after a two-byte letter
  std::string trace(1 << 20, 't');
  h.engine->runtime().reportError(message, trace);
  ErrorViewUI* screen = h.kept.errorController.crashScreen();
  ASSERT_TRUE(screen);
  // The 3 extra bytes are the ellipsis, which is one character but three bytes in UTF-8.
  EXPECT_LE(screen->shownMessage().size(), ErrorViewUI::kShownMessageBytes + 3);
  EXPECT_EQ(screen->shownMessage().substr(0, 3), "\xC3\xA9m");
  EXPECT_EQ(screen->shownMessage().substr(screen->shownMessage().size() - 3), "\u2026");
  EXPECT_LE(screen->shownTrace().size(), ErrorViewUI::kShownTraceBytes + 3);
  // The text is four bytes and the limit of 3 falls inside the second letter, so the cut moves
  // back to 2 bytes before the ellipsis is added.
  EXPECT_EQ(ErrorViewUI::shownPart("\xC3\xA9\xC3\xA9", 3), "\xC3\xA9\u2026");  // never inside a letter
  ASSERT_TRUE(h.tap("report"));
  ASSERT_EQ(h.native().mails().size(), 1u);
  auto crash = nlohmann::json::parse(testsupport::readText(h.native().mails()[0].attachments.at(0).file));
  EXPECT_EQ(crash["errorTitle"], message);
  EXPECT_EQ(crash["errorExplanation"], trace);
}

TEST(CrashScreen, ShowMoreThenShowLessReturnsToTheFirstLook) {
  Harness h;
  raise(h, "details");
  ErrorViewUI& screen = *h.kept.errorController.crashScreen();
  // Gathers all that the link changes into one tuple, so the look after "show less" can be
  // compared with the first one in a single step.
  auto look = [&] {
    return std::make_tuple(screen.detailsShown(), screen.link().text(), screen.content().y,
                           screen.scrollView().verticalScroll, screen.scrollView().getContentPosition().y,
                           screen.underline().width());
  };
  auto first = look();
  EXPECT_EQ(std::get<0>(first), false);
  EXPECT_EQ(std::get<1>(first), "show more");
  EXPECT_EQ(std::get<2>(first), ErrorViewUI::kHiddenTop);
  EXPECT_FALSE(std::get<3>(first));  // locked at the top
  EXPECT_EQ(std::get<4>(first), 0.0f);
  EXPECT_NEAR(std::get<5>(first), screen.link().width(), 1.5f);
  ASSERT_TRUE(h.tap("show_more"));
  EXPECT_TRUE(screen.detailsShown());
  EXPECT_EQ(screen.link().text(), "show less");
  EXPECT_EQ(screen.content().y, ErrorViewUI::kShownTop);
  EXPECT_TRUE(screen.scrollView().verticalScroll);
  EXPECT_NEAR(screen.underline().width(), screen.link().width(), 1.5f);  // fitted to the new text
  EXPECT_TRUE(testsupport::shownById(*h.engine, "error_message"));
  ASSERT_TRUE(h.tap("show_less"));
  EXPECT_EQ(look(), first);
  EXPECT_FALSE(testsupport::shownById(*h.engine, "error_message"));
}

// Follows one restart from the crash to a later error. What belongs to the start-up must be built
// anew, what belongs to the relay must carry over, and listeners must not pile up.
TEST(SoftRestart, RebuildsTheCatalogueKeepsTheRelayAndCountsOneLaunch) {
  Harness h(offlineRelay());
  h.toMenu();
  // Valid only until the restart, which builds a new catalogue; after that the list is fetched
  // through h.s() again.
  app::GamesList* before = h.s().GAMESLIST.get();
  const int resourceLevel = before->getGameById("abc_spelling_game")->getCurrentLevel();
  // Moves the level in memory away from the resource's value, so that finding resourceLevel again
  // later proves the catalogue was reloaded and not kept.
  before->getGameById("abc_spelling_game")->setCurrentLevel(resourceLevel + 2);
  size_t systemListeners = h.platform->systemEvents().listenerCount();
  size_t keyListeners = h.engine->keyListenerCount();
  auto lastSend = h.kept.amplitudeUtil.lastSendTime();
  ASSERT_TRUE(lastSend);
  ASSERT_EQ(eventsNamed(h, "New Session Started").size(), 1u);

  raise(h, "before the restart");
  // The send to the unreachable relay fails some time after the error, and only then is the event
  // written to the queue file, so the test waits for the file before reading it.
  h.engine->runtime().runUntil(
      [&] { return std::filesystem::exists(h.docs() / app::AmplitudeUtil::kQueueFile); });
  auto queued = nlohmann::json::parse(testsupport::readText(h.docs() / app::AmplitudeUtil::kQueueFile));
  ASSERT_GE(queued.size(), 1u);

  ASSERT_TRUE(h.tap("close"));
  EXPECT_EQ(crashScreensOnStage(h), 0u);
  // Closing takes the screen away at once but only schedules the restart, which runs during the
  // 150 ms advanced below.
  EXPECT_TRUE(h.kept.errorController.restartPending());
  const auto& cleared = h.kept.errorController.lastCleared();
  ASSERT_FALSE(cleared.empty());
  EXPECT_EQ(cleared.back(), "main");
  EXPECT_NE(std::find(cleared.begin(), cleared.end(), "game.GamesList"), cleared.end());
  h.advance(150);
  EXPECT_FALSE(h.kept.errorController.restartPending());

  // A new start-up ran on the kept part: the splash again, the catalogue from its resource.
  EXPECT_EQ(h.scene(), "scene.Splash");
  EXPECT_EQ(h.s().amplitudeUtil, &h.kept.amplitudeUtil);
  EXPECT_EQ(h.s().GAMESLIST->getGameById("abc_spelling_game")->getCurrentLevel(), resourceLevel);
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  // The relay's session goes on unannounced, its last send and its queue are kept.
  EXPECT_EQ(eventsNamed(h, "New Session Started").size(), 1u);
  EXPECT_GE(*h.kept.amplitudeUtil.lastSendTime(), *lastSend);
  // Waits for the resend to end so that the queue file is read in its settled state.
  h.engine->runtime().runUntil([&] { return !h.kept.amplitudeUtil.resendUnderWay(); });
  auto after = nlohmann::json::parse(testsupport::readText(h.docs() / app::AmplitudeUtil::kQueueFile));
  EXPECT_GE(after.size(), queued.size());
  // The oldest entry must still be in front: the restart may add events but not drop or reorder
  // this one.
  EXPECT_EQ(after[0], queued[0]);

  // Every listener is installed once: one launch per start or resume, not two.
  EXPECT_EQ(h.platform->systemEvents().listenerCount(), systemListeners);
  EXPECT_EQ(h.engine->keyListenerCount(), keyListeners);
  EXPECT_EQ(h.s().appData->number("number_of_app_launches"), 1);
  // One suspend and resume adds one launch, 1 to 2. A listener installed a second time by the
  // restart would make it 3.
  h.platform->systemEvents().emit(engine::SystemEventType::Suspend);
  h.platform->systemEvents().emit(engine::SystemEventType::Resume);
  EXPECT_EQ(h.s().appData->number("number_of_app_launches"), 2);

  // The handler is installed again: a later error shows a new screen and is sent, even the same one.
  h.toMenu();
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  // The message repeats the one from before the restart, and eventsNamed counts equal bodies once.
  // The clock is set 5 seconds ahead first; t is captured once, so it then stands still.
  h.kept.amplitudeUtil.setClock([t = app::AmplitudeUtil::systemSeconds() + 5] { return t; });
  raise(h, "before the restart");
  EXPECT_EQ(crashScreensOnStage(h), 1u);
  EXPECT_EQ(eventsNamed(h, ErrorController::kCrashEvent).size(), 2u);
}

// The link opens the activity on the first start. After the restart the stored activity name is
// empty, so the new start-up leads to the menu instead of back into the activity.
TEST(SoftRestart, ADeepLinkOfTheColdStartIsNotFollowedAgain) {
  HarnessOptions o;
  o.launch.url = "pimbolokidsquillet://open?activity=abc_spelling_game";
  Harness h(o);
  ASSERT_TRUE(h.advanceUntilScene("scene.SpellingPlayActivity")) << h.scene();
  raise(h, "in the activity");
  ASSERT_TRUE(h.tap("close"));
  h.advance(150);
  EXPECT_EQ(h.s().urlActivityName, "");
  h.toMenu();
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
}

// The fade begins after the close but before time advances, so it is under way when the restart
// falls due. After 150 ms, enough in the other tests, the restart is still pending; at 1150 ms the
// 1000 ms fade is over and the splash has replaced the scene it led to.
TEST(SoftRestart, WaitsForASceneChangeUnderWay) {
  Harness h;
  h.toMenu();
  raise(h, "during a change");
  ASSERT_TRUE(h.tap("close"));
  engine::SceneOptions fade;
  fade.effect = "fade";
  fade.time = 1000;
  h.scenes().gotoScene("scene.ParentsGuide", fade);
  h.advance(150);
  EXPECT_TRUE(h.kept.errorController.restartPending());
  h.advance(1000);
  EXPECT_FALSE(h.kept.errorController.restartPending());
  EXPECT_EQ(h.scene(), "scene.Splash");
  h.toMenu();
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
}

TEST(CrashScreen, AHeadlessScriptRaisesAnErrorSendsTheReportAndCloses) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               std::string(PIMBOLO_TEST_DATA) + "/app/crash_report.txt"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // The splash line in the middle comes from the restart after the close, and the second menu line
  // shows that the new start-up ran to its end.
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Splash\n"
            "scene: scene.MainScrollMenu\n");
  auto crash = nlohmann::json::parse(testsupport::readText(docs / "crash.json"));
  EXPECT_EQ(crash["errorTitle"], "the parrot is no more");
  EXPECT_EQ(crash["errorExplanation"], "in timer");
  bool mailed = false;
  // A missing outbox folder makes the iterator throw, which also fails the test.
  for (const auto& f : std::filesystem::directory_iterator(docs / "outbox"))
    mailed = mailed || f.is_regular_file();
  EXPECT_TRUE(mailed);
  auto store = nlohmann::json::parse(testsupport::readText(docs / "AppData.txt"));
  // The process went through two start-ups, but the restart does not count as another launch.
  EXPECT_EQ(store["number_of_app_launches"], 1);
}
