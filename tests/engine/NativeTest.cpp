/*
 * Exercises the native services at three levels: a recording implementation for tests, a desktop
 * one that leaves its effects in files and on stderr, and the translation of window events into
 * life-cycle events. Answers to requests arrive on the loop, so a test calls rt.advance before it
 * checks what a callback received. The desktop tests share a fixture whose documents folder
 * outlives a single service instance, which lets a second instance pick up what the first one
 * stored.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Runtime.hpp"
#include "engine/native/DesktopNative.hpp"
#include "engine/native/NativeServices.hpp"
#include "engine/native/SystemEvents.hpp"
#include "engine/settings/Settings.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

TEST(RecordingNativeTest, AlertsAreRecordedAndAnsweredOnceOnTheLoop) {
  Runtime rt;
  RecordingNativeServices native(rt);
  std::vector<std::string> answers;
  native.showAlert({"Alert", "Are you sure you want to exit?", {"Cancel", "Yes"}},
                   [&](int i) { answers.push_back("exit:" + std::to_string(i)); });
  native.showAlert({"Alert!", "Second", {"OK"}},
                   [&](int i) { answers.push_back("ok:" + std::to_string(i)); });
  ASSERT_EQ(native.openAlert()->request.title, "Alert!");  // the newest is on top

  EXPECT_FALSE(native.pressAlertButton(1));  // the top alert has one button only
  // The refused press left the alert open, so this one still finds it on top.
  EXPECT_TRUE(native.pressAlertButton(0));
  EXPECT_TRUE(answers.empty());  // delivered on the loop
  rt.advance(1);
  EXPECT_EQ(answers, std::vector<std::string>{"ok:0"});
  // Index 1 was refused a moment ago but is valid now: with "Alert!" answered, the exit alert with
  // its two buttons is on top.
  EXPECT_TRUE(native.pressAlertButton(1));
  EXPECT_FALSE(native.pressAlertButton(0));  // nothing open any more
  EXPECT_FALSE(native.pressAlertButton(1, 1));
  rt.advance(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"ok:0", "exit:1"}));
  // Answered alerts stay in the list in the order they were shown, so index 0 is the exit alert
  // although it was answered last.
  EXPECT_EQ(native.alerts()[0].pressed, 1);
  EXPECT_FALSE(native.alerts()[0].open);

  auto calls = native.callsNamed("showAlert");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args["buttons"], Json::array({"Cancel", "Yes"}));
}

TEST(RecordingNativeTest, EveryServiceIsVisibleToTests) {
  Runtime rt;
  RecordingNativeServices native(rt);
  EXPECT_EQ(native.pushToken(), "notoken");
  native.composeMail(
      {{"help@example.org"}, "Feedback", "body", {{"/docs/crash.json", "crash.json", "application/json"}}});
  native.share({"Here is a great app", "https://store.example/app", std::nullopt});
  native.openUrl("https://example.org/dev");
  native.requestStoreReview("org.example.app");
  native.scheduleNotification({7 * 86400, "Come back", "alarm.caf", Json::object()});
  native.cancelAllNotifications();
  native.registerForPushNotifications();
  native.setKeepScreenAwake(true);
  // Both flags start opposite to the expected outcome, so a callback that never runs fails the
  // test.
  bool granted = false, saved = true;
  native.requestPermission({"android.permission.POST_NOTIFICATIONS", "t", "r", "s"},
                           [&](bool g) { granted = g; });
  native.photoLibraryWorks = false;
  native.saveToPhotoLibrary("/docs/p.png", [&](bool ok, const std::string&) { saved = ok; });
  rt.advance(1);
  EXPECT_TRUE(granted);
  EXPECT_FALSE(saved);  // the outcome as reported, never assumed
  std::vector<std::string> names;
  for (const auto& c : native.calls()) names.push_back(c.name);
  // The list is compared whole and in call order. The pushToken query made at the start leaves no
  // entry in it.
  EXPECT_EQ(names, (std::vector<std::string>{"composeMail", "share", "openUrl", "requestStoreReview",
                                             "scheduleNotification", "cancelAllNotifications",
                                             "registerForPushNotifications", "setKeepScreenAwake",
                                             "requestPermission", "saveToPhotoLibrary"}));
  EXPECT_EQ(native.mails()[0].attachments[0].filename, "crash.json");
  EXPECT_EQ(native.shares()[0].url, "https://store.example/app");
  // The schedule is empty because the cancel came after the one notification was scheduled, while
  // the record above still shows both calls.
  EXPECT_TRUE(native.scheduledNotifications().empty());
  EXPECT_TRUE(native.keepScreenAwake());

  std::vector<std::string> got;
  native.setNotificationListener([&](const NotificationEvent& e) { got.push_back(e.alert); });
  native.deliverNotification({NotificationEvent::Kind::Push, "hi", "active", {{"a", {{"activity", "x"}}}}});
  rt.advance(1);
  EXPECT_EQ(got, std::vector<std::string>{"hi"});
}

class DesktopNativeTest : public ::testing::Test {
 protected:
  // Declared first because files is built from its path. Members are destroyed in reverse order,
  // so the folder also outlasts files.
  TempDir tmp;
  Files files{{}, tmp / "docs"};
  Settings settings;
  Runtime rt;
};

TEST_F(DesktopNativeTest, MailGoesToTheOutboxWithoutHeaderInjection) {
  writeText(tmp / "docs/crash.json", "{\"errorTitle\":\"x\"}");
  DesktopNativeServices native(rt, files, settings);
  // Desktop services keep no record of calls unless asked, and the mails() check at the end reads
  // one.
  native.keepRecords(true);
  ::testing::internal::CaptureStderr();
  // An attachment that does not exist fails neither the call nor the mail: it is named on stderr
  // and left out, and the other one is still sent to the outbox.
  EXPECT_TRUE(native.composeMail({{"help@example.org"},
                                  "Feedback\r\nBcc: victim@example.org",
                                  "Write your feedback here.\n",
                                  {{tmp / "docs/crash.json", "crash.json", "application/json"},
                                   {tmp / "docs/none.json", "none.json", "application/json"}}}));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("attachment missing: none.json"), std::string::npos);
  auto outbox = files.list(DesktopNativeServices::kOutboxFolder);
  ASSERT_TRUE(outbox && outbox->size() == 1u);
  std::string eml = readText(tmp / "docs/outbox" / (*outbox)[0].name);
  EXPECT_NE(eml.find("To: help@example.org\r\n"), std::string::npos);
  // The carriage return and the line feed each become a space, hence the two spaces before "Bcc".
  // The text stays inside the subject line and cannot start a header of its own.
  EXPECT_NE(eml.find("Subject: Feedback  Bcc: victim@example.org\r\n"), std::string::npos);
  EXPECT_EQ(eml.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(eml.find("filename=\"crash.json\""), std::string::npos);
  EXPECT_NE(eml.find("eyJlcnJvclRpdGxlIjoieCJ9"), std::string::npos);  // the attachment, base64
  EXPECT_EQ(eml.find("none.json"), std::string::npos);
  EXPECT_EQ(native.mails().size(), 1u);
}

TEST_F(DesktopNativeTest, OneComposerAtATime) {
  DesktopNativeServices native(rt, files, settings);
  MailRequest mail{{"help@example.org"}, "Feedback", "Hello\n", {}};
  EXPECT_TRUE(native.composeMail(mail));
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(native.composeMail(mail));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("the composer is already open"), std::string::npos);
  // The 20 refused calls wrote nothing, so the outbox still holds the first mail alone.
  EXPECT_EQ(files.list(DesktopNativeServices::kOutboxFolder)->size(), 1u);
  // The composer counts as open for a span of loop time, not until some close call, so advancing
  // the runtime by that span is enough to allow the next mail.
  rt.advance(DesktopNativeServices::kComposerOpenMs);
  EXPECT_TRUE(native.composeMail(mail));
  EXPECT_EQ(files.list(DesktopNativeServices::kOutboxFolder)->size(), 2u);
}

// A run of the app keeps no record of what it asked: suspends and resumes cost no memory.
TEST_F(DesktopNativeTest, ARunKeepsNoRecordOfItsCalls) {
  DesktopNativeServices native(rt, files, settings);
  for (int i = 0; i < 50; ++i) {
    native.cancelAllNotifications();
    native.scheduleNotification({86400, "Come back", "reminder.mp3"});
    native.setKeepScreenAwake(i % 2 == 0);
    native.openUrl("https://example.org/");
  }
  EXPECT_TRUE(native.calls().empty());
  EXPECT_TRUE(native.openedUrls().empty());
  // Each round cancels before it schedules, so one of the 50 notifications is left.
  EXPECT_EQ(native.scheduledNotifications().size(), 1u);  // the working state is still kept
}

TEST_F(DesktopNativeTest, LinksOpenOnlyForSafeSchemesAndWhenAllowed) {
  DesktopNativeServices native(rt, files, settings);  // allow_xdg_open is off by default
  native.keepRecords(true);
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "itms-apps://x", "--help", "https://ok.example/\r\nx"}) {
    SCOPED_TRACE(url);
    // The last address has an allowed https scheme and is refused for its line break, so the
    // scheme check alone would not describe all five cases. The search for '\r' covers that one.
    EXPECT_FALSE(DesktopNativeServices::allowedUrlScheme(url) &&
                 std::string(url).find('\r') == std::string::npos);
    EXPECT_FALSE(native.openUrl(url));
  }
  // The scheme is matched without regard to case.
  EXPECT_TRUE(DesktopNativeServices::allowedUrlScheme("HTTPS://example.org"));
  EXPECT_TRUE(DesktopNativeServices::allowedUrlScheme("mailto:a@b.c"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(native.openUrl("https://example.org/dev?id=1"));  // logged, not opened
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("opening links is switched off"),
            std::string::npos);
  EXPECT_FALSE(native.requestStoreReview("org.example.app"));  // no store page set
  // Refused links are recorded too: five from the loop plus the https link that was switched off
  // make six. The store review adds nothing, as it had no page to open.
  EXPECT_EQ(native.openedUrls().size(), 6u);
  // The store page the app gives is opened like any link (switched off here).
  native.setStorePage("https://store.example/app");
  EXPECT_FALSE(native.requestStoreReview("org.example.app"));
  ASSERT_EQ(native.openedUrls().size(), 7u);
  EXPECT_EQ(native.openedUrls().back(), "https://store.example/app");
}

TEST_F(DesktopNativeTest, TheNotificationScheduleIsAFileThatSurvivesARestart) {
  {
    DesktopNativeServices native(rt, files, settings);
    for (int d : {7, 14, 21, 28, 35})
      native.scheduleNotification({d * 86400, "Join the fun again", "alarm.caf", Json::object()});
    auto file = files.loadJson(DesktopNativeServices::kScheduleFile);
    ASSERT_TRUE(file && file->is_array());
    ASSERT_EQ(file->size(), 5u);
    // The delay is stored as given, here 7 * 86400 = 604800 seconds, next to the absolute fireAt
    // time.
    EXPECT_EQ((*file)[0]["delaySeconds"], 7 * 86400);
    EXPECT_EQ((*file)[4]["sound"], "alarm.caf");
    // Each fire time is taken from the wall clock, which may tick a second between the calls.
    EXPECT_NEAR((*file)[4]["fireAt"].get<int64_t>() - (*file)[0]["fireAt"].get<int64_t>(), 28 * 86400, 1);
  }
  {
    // The first instance is gone by now, so these five entries can have come from the schedule
    // file alone.
    DesktopNativeServices again(rt, files, settings);
    EXPECT_EQ(again.scheduledNotifications().size(), 5u);
    int id = again.scheduleNotification({1, "x", "", Json::object()});
    EXPECT_EQ(id, 6);  // ids go on from the stored ones
    again.cancelAllNotifications();
    // Cancelling writes an empty array and leaves the file in place.
    EXPECT_EQ(files.loadJson(DesktopNativeServices::kScheduleFile), Json::array());
  }
  // An unreadable schedule is set aside, not lost, and the service starts empty.
  ASSERT_TRUE(files.write(DesktopNativeServices::kScheduleFile, "[{\"id\": \"oops\"}"));
  ::testing::internal::CaptureStderr();
  // The constructor is what loads the schedule, so the capture has to start before this line. The
  // stored text lacks its closing bracket and does not parse.
  DesktopNativeServices broken(rt, files, settings);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("notifications.json is not valid JSON; set aside"),
            std::string::npos);
  EXPECT_TRUE(broken.scheduledNotifications().empty());
  EXPECT_EQ(readText(tmp / "docs/notifications.json.bad"), "[{\"id\": \"oops\"}");
}

TEST_F(DesktopNativeTest, PhotoLibraryReportsWhatHappened) {
  writeText(tmp / "docs/doodle_images/a.png", "PNG");
  DesktopNativeServices native(rt, files, settings);
  std::vector<std::pair<bool, std::string>> results;
  auto done = [&](bool ok, const std::string& reason) { results.emplace_back(ok, reason); };
  native.saveToPhotoLibrary(tmp / "docs/doodle_images/a.png", done);
  native.saveToPhotoLibrary(tmp / "docs/doodle_images/a.png", done);
  native.saveToPhotoLibrary(tmp / "docs/doodle_images/missing.png", done);
  rt.advance(1);
  // An assertion that stops the test, because the lines below index into results. The outcomes
  // arrive in the order of the calls.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].first);
  EXPECT_TRUE(results[1].first);
  EXPECT_FALSE(results[2].first);
  // A failure comes with a reason the app can show or log.
  EXPECT_FALSE(results[2].second.empty());
  EXPECT_EQ(readText(tmp / "docs/photo_library/a.png"), "PNG");
  // The second save of the same name gets "-1" before its extension.
  EXPECT_EQ(readText(tmp / "docs/photo_library/a-1.png"), "PNG");  // no picture is overwritten
}

TEST_F(DesktopNativeTest, AlertsGoThroughThePresenter) {
  struct FakePresenter : AlertPresenter {
    std::vector<std::pair<int, std::string>> shown;
    std::vector<int> dismissed;
    // Holds the callback of the latest alert presented, so pressing it answers that alert and no
    // earlier one.
    std::function<void(int)> press;
    void present(int id, const AlertRequest& a, std::function<void(int)> p) override {
      shown.emplace_back(id, a.title);
      press = std::move(p);
    }
    void dismiss(int id) override { dismissed.push_back(id); }
  } presenter;
  // Declared after presenter and therefore destroyed before it, which matters because the service
  // is handed a plain pointer.
  DesktopNativeServices native(rt, files, settings);
  native.setAlertPresenter(&presenter);
  int answer = -1;
  int id = native.showAlert({"Error", "Something went wrong", {"OK", "Retry"}}, [&](int i) { answer = i; });
  ASSERT_EQ(presenter.shown.size(), 1u);
  // The presenter gets the same id that showAlert returned, and dismiss later uses it to say which
  // drawing to take down.
  EXPECT_EQ(presenter.shown[0], std::make_pair(id, std::string("Error")));
  presenter.press(1);  // the child taps "Retry" in the drawn alert
  rt.advance(1);
  EXPECT_EQ(answer, 1);
  // The dismissal also comes when the press was made in the presenter's own drawing, so a
  // presenter need not close the alert itself.
  EXPECT_EQ(presenter.dismissed, std::vector<int>{id});

  // Adding 10 tells this answer from the first: button 0 gives 10, while a stale 1 would show that
  // the callback never ran.
  native.showAlert({"Second", "", {"OK"}}, [&](int i) { answer = 10 + i; });
  EXPECT_TRUE(native.pressAlertButton(0));  // answered from elsewhere: the drawing goes away
  rt.advance(1);
  EXPECT_EQ(answer, 10);
  EXPECT_EQ(presenter.dismissed.size(), 2u);
}

TEST(SystemEventsTest, WindowEventsBecomeLifeCycleEvents) {
  Runtime rt;
  SystemEvents events(rt);
  std::vector<std::string> seen;
  std::vector<std::string> errors;
  rt.setErrorHandler([&](const std::string& m, const std::string&) { errors.push_back(m); });
  // Registered ahead of the recording listener, so the entries in seen prove that a throw does not
  // keep later listeners from the event. The returned handle has to be kept, as resetting one ends
  // its registration.
  auto throwing = events.addListener([](const SystemEvent&) { throw std::runtime_error("listener failed"); });
  auto listener = events.addListener([&](const SystemEvent& e) { seen.push_back(e.name()); });

  auto window = [](Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
  };
  // The short name "start" and the enum value stand for the same event, so the once-per-run rule
  // holds across both forms of emit.
  EXPECT_TRUE(events.emit("start"));
  EXPECT_FALSE(events.emit(SystemEventType::Start));  // once per run
  struct Case {
    SDL_Event ev;
    bool ours;
  } cases[] = {{window(SDL_WINDOWEVENT_MINIMIZED), true}, {window(SDL_WINDOWEVENT_MINIMIZED), true},
               {window(SDL_WINDOWEVENT_RESTORED), true},  {window(SDL_WINDOWEVENT_RESTORED), true},
               {window(SDL_WINDOWEVENT_MOVED), false},    {window(SDL_WINDOWEVENT_CLOSE), true}};
  // The result tells whether the event is of a kind handled here, not whether it led to anything:
  // the second minimize and the second restore return true yet add nothing to seen. A move is not
  // handled at all.
  for (const auto& c : cases) EXPECT_EQ(events.handleSdlEvent(c.ev), c.ours);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Closing the window and SDL_QUIT both mean exit, and the close in the last case came first.
  EXPECT_TRUE(events.handleSdlEvent(quit));  // exit already happened: not repeated
  EXPECT_EQ(seen, (std::vector<std::string>{"applicationStart", "applicationSuspend", "applicationResume",
                                            "applicationExit"}));
  // Four events were delivered, and the first listener threw once for each. Repeats that were
  // swallowed reached no listener and so raised no error.
  EXPECT_EQ(errors.size(), 4u);  // the throwing listener, each time, and the loop went on
  listener.reset();
  // The throwing listener is the one left: failing four times did not unregister it.
  EXPECT_EQ(events.listenerCount(), 1u);
  EXPECT_FALSE(events.emit("bogus"));
}

}  // namespace
