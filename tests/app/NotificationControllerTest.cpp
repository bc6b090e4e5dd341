/*
 * Checks two string readers directly against tables, then drives the whole headless app through
 * launches, system events and timers. The launch cases point the app at a local relay, let it post
 * its analytics, and read the posted JSON back to see what was recorded. Posts arrive in their own
 * time, so these cases wait for a count before they assert, while timers and scenes are moved on
 * with the harness clock. The scheduling and permission cases need no relay: they read the native
 * layer's pending notifications and its log of calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/NotificationController.hpp"
#include "support/AppHarness.hpp"
#include "support/StandIn.hpp"

using app::NotificationController;
using apptest::Harness;
using apptest::HarnessOptions;

// Pairs are split at "?" as well as "&", and a value also ends at a further "=". So "activity=a=b"
// gives "a", while "activity==x" has nothing between its two signs and counts as empty.
TEST(DeepLink, PairsAreReadLeftToRightAndNothingIsDecoded) {
  struct Case {
    std::string address;
    std::optional<std::string> activity;
  };
  // The scheme has to go before splitting: in the third row it would otherwise become part of the
  // key, just as "open/" does in the row with the slash. Where a "?" stands before the pair,
  // leftover text in front of it has no "=" and drops out by itself.
  const Case cases[] = {
      {"pimbolokidsquillet://?activity=abc_trace_game", "abc_trace_game"},
      {"pimbolokidsquillet://open?activity=abc_trace_game", "abc_trace_game"},
      {"pimbolokidsquillet://activity=kitchen_game", "kitchen_game"},
      // The last pair of a key wins.
      {"pimbolokidsquillet://?activity=a&x=1&activity=b", "b"},
      {"pimbolokidsquillet://?activity=a?activity=b", "b"},
      // No percent-decoding, no "+" to blank.
      {"pimbolokidsquillet://?activity=abc%5Ftrace+game", "abc%5Ftrace+game"},
      // A slash is no separator, so it belongs to the key.
      {"pimbolokidsquillet://open/activity=abc_trace_game", std::nullopt},
      // Empty values and text without "=" are skipped.
      {"pimbolokidsquillet://?activity=", std::nullopt},
      {"pimbolokidsquillet://?activity=&flag&activity=c", "c"},
      {"pimbolokidsquillet://?activity==x", std::nullopt},
      {"pimbolokidsquillet://?activity=a=b", "a"},
      {"pimbolokidsquillet://", std::nullopt},
      {"", std::nullopt},
      // Other forms are read the same way; the scheme is dropped only at the start.
      {"https://example.org/open?activity=ai_doodle", "ai_doodle"},
      {"xpimbolokidsquillet://?activity=ai_doodle", "ai_doodle"},
      {"?activity=pimbolokidsquillet://x", "pimbolokidsquillet://x"},
  };
  for (const auto& c : cases) {
    auto pairs = NotificationController::readDeepLinkPairs(c.address);
    auto it = pairs.find("activity");
    // A missing key becomes nullopt, so the comparison tells "no activity" apart from an activity
    // with empty text.
    std::optional<std::string> got = it == pairs.end() ? std::nullopt : std::optional(it->second);
    EXPECT_EQ(got, c.activity) << c.address;
  }
  // Comparing the whole map also shows that nothing extra gets in: "p" has no "=" and leaves no
  // key, and the later a=4 replaces a=1.
  EXPECT_EQ(NotificationController::readDeepLinkPairs("pimbolokidsquillet://p?a=1&b=2?c=3&a=4"),
            (std::map<std::string, std::string>{{"a", "4"}, {"b", "2"}, {"c", "3"}}));
}

// Three characters are enough for a major version or a one-digit major with its minor: "13.0.1" is
// cut to "13." and reads 13, "6.1.0-18" is cut to "6.1".
TEST(DeepLink, LeadingVersionReadsTheFirstThreeCharacters) {
  struct Case {
    std::string version;
    std::optional<double> value;
  };
  // The cut text must be a number as a whole. "1.x" gives no value rather than 1, so a caller
  // can't mistake a half-read version for a real one.
  const Case cases[] = {{"13", 13},
                        {"14", 14},
                        {"8.1.0", 8.1},
                        {"12", 12},
                        {"13.0.1", 13},
                        {"4.4.2", 4.4},
                        {"abc", std::nullopt},
                        {"", std::nullopt},
                        {"1.x", std::nullopt},
                        {"6.1.0-18", 6.1}};
  for (const auto& c : cases)
    EXPECT_EQ(NotificationController::leadingVersion(c.version), c.value) << c.version;
}

// ---- On the headless app ----

namespace {

// The analytics events the relay stand-in received, decoded.
std::vector<nlohmann::json> events(standin::StandInServer& relay) {
  std::vector<nlohmann::json> out;
  // One request body is one event. The parse throws on malformed JSON, so a broken post fails the
  // test instead of being skipped.
  for (const auto& r : relay.requests()) out.push_back(nlohmann::json::parse(r.body));
  return out;
}
// Keeps just the properties of the notification events, in order of arrival, so that session
// events on the same relay don't disturb the indexes the tests use.
std::vector<nlohmann::json> received(standin::StandInServer& relay) {
  std::vector<nlohmann::json> out;
  for (auto& e : events(relay))
    if (e["event_type"] == "Notification Received") out.push_back(e["event_properties"]);
  return out;
}

// The custom data is passed through as given; the tests put the activity one level down, under
// "a", which is where the controller finds it.
engine::NotificationEvent push(const std::string& state, nlohmann::json custom) {
  engine::NotificationEvent e;
  e.kind = engine::NotificationEvent::Kind::Push;
  e.alert = "Come and play";
  e.applicationState = state;
  e.custom = std::move(custom);
  return e;
}

// Declare this before the Harness in a test: locals are destroyed in reverse order, so the relay
// then outlives the app that posts to it.
struct WithRelay {
  WithRelay() { EXPECT_TRUE(relay.start()); }
  HarnessOptions options(const std::string& profile = "desktop") {
    HarnessOptions o;
    o.profile = profile;
    // The address exists once the relay has started, which the constructor sees to before options
    // can be called.
    o.environment = {{"PIMBOLO_RELAY_BASE_URL", relay.url()}};
    return o;
  }
  // Waits until the relay has received n events.
  void waitFor(Harness& h, size_t n) {
    // The count runs from the relay's start, not from this call, so a test that launches several
    // apps must add what was there before.
    EXPECT_TRUE(h.engine->runtime().runUntil([&] { return relay.requestCount() >= n; }, 10000));
  }
  // Waits until the relay has received n "Notification Received" events.
  void waitForReceived(Harness& h, size_t n) {
    // Counts the filtered events, because a session event would satisfy a plain request count too
    // early.
    EXPECT_TRUE(h.engine->runtime().runUntil([&] { return received(relay).size() >= n; }, 10000));
  }
  standin::StandInServer relay;
};

}  // namespace

TEST(Notifications, APushAtColdStartOpensItsActivityOneWhileRunningOnlyIsRecorded) {
  WithRelay w;
  HarnessOptions o = w.options();
  o.launch.notification = push("inactive", {{"a", {{"activity", "abc_trace_game"}}}});
  o.launch.url = "pimbolokidsquillet://?activity=kitchen_game";  // a notification wins over a URL
  Harness h(o);
  // The name is already set when the harness has been built, before the clock is advanced; the
  // scene it leads to opens later.
  EXPECT_EQ(h.s().urlActivityName, "abc_trace_game");
  // The notification is the run's first event, so the start event opens no second session.
  w.waitForReceived(h, 1);
  auto got = received(w.relay);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["notification_type"], "Push Notification");
  EXPECT_EQ(got[0]["application_state"], "inactive");
  EXPECT_EQ(got[0]["alert_message"], "Come and play");
  EXPECT_EQ(got[0]["activity_name"], "abc_trace_game");
  EXPECT_TRUE(h.advanceUntilScene("scene.PlayingLevelSelection")) << h.scene();

  // The same push while the app runs: recorded with "Empty", nothing opens.
  h.native().deliverNotification(push("active", {{"a", {{"activity", "abc_spelling_game"}}}}));
  w.waitForReceived(h, 2);  // one at a time: live events may reach the relay in either order
  engine::NotificationEvent reminder;
  reminder.kind = engine::NotificationEvent::Kind::Local;
  reminder.alert = "Join the fun";
  reminder.applicationState = "background";
  h.native().deliverNotification(reminder);
  w.waitForReceived(h, 3);
  // Leaves a second in which an activity opened by mistake would change the scene checked at the
  // end.
  h.advance(1000);
  got = received(w.relay);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1]["activity_name"], "Empty");
  EXPECT_EQ(got[1]["application_state"], "active");
  EXPECT_EQ(got[2]["notification_type"], "Local Notification");
  EXPECT_EQ(got[2]["alert_message"], "Join the fun");
  // A local reminder lacks the key altogether, unlike a push received while running, which carries
  // "Empty".
  EXPECT_FALSE(got[2].contains("activity_name"));
  EXPECT_EQ(h.scene(), "scene.PlayingLevelSelection");
}

TEST(Notifications, ADeepLinkAtColdStartSetsTheActivityAndSendsNoEvent) {
  WithRelay w;
  struct Case {
    std::optional<std::string> url;
    std::optional<engine::NotificationEvent> notification;
    std::string activity;
  };
  // An empty activity is the result both when the link lacks the right key and when a push without
  // data displaces a good link.
  const Case cases[] = {
      {"pimbolokidsquillet://?activity=abc_trace_game", std::nullopt, "abc_trace_game"},
      {"pimbolokidsquillet://?activity=a&activity=b", std::nullopt, "b"},
      {"pimbolokidsquillet://?game=abc_trace_game", std::nullopt, ""},
      {std::nullopt, std::nullopt, ""},
      // A push without data, given with a URL: the URL is ignored.
      {"pimbolokidsquillet://?activity=abc_trace_game", push("inactive", nlohmann::json::object()), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.value_or("(no url)"));
    HarnessOptions o = w.options();
    o.launch.url = c.url;
    o.launch.notification = c.notification;
    // The relay is shared by all rows, so each row is judged by the growth since these two counts.
    size_t before = w.relay.requestCount(), receivedBefore = received(w.relay).size();
    Harness h(o);
    EXPECT_EQ(h.s().urlActivityName, c.activity);
    w.waitFor(h, before + 1);  // the new session, or the notification that came first
    // The condition never holds, so this simply runs for the full 100 ms and gives an unwanted
    // extra event time to arrive before the count.
    h.engine->runtime().runUntil([] { return false; }, 100);
    EXPECT_EQ(received(w.relay).size() - receivedBefore, c.notification ? 1u : 0u);
  }
}

TEST(Notifications, LeavingSchedulesFiveRemindersAndComingBackCancelsThem) {
  Harness h;
  auto& native = h.native();
  auto& events = h.platform->systemEvents();
  EXPECT_TRUE(native.scheduledNotifications().empty());
  events.emit(engine::SystemEventType::Suspend);
  auto scheduled = native.scheduledNotifications();
  ASSERT_EQ(scheduled.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // The reminders are a week apart, in seconds: the first after 7 * 86400 = 604800, the fifth
    // after 35 days, 3024000.
    EXPECT_EQ(scheduled[i].notification.delaySeconds, static_cast<int64_t>(7 * (i + 1)) * 86400);
    EXPECT_EQ(scheduled[i].notification.sound, "alarm.caf");
    EXPECT_EQ(scheduled[i].notification.alert, app::NotificationController::kReminderAlert);
    EXPECT_TRUE(scheduled[i].notification.custom.empty());
  }
  events.emit(engine::SystemEventType::Resume);
  EXPECT_TRUE(native.scheduledNotifications().empty());

  // After a soft restart the listener is installed once: still exactly five.
  h.restart();
  events.emit(engine::SystemEventType::Suspend);
  EXPECT_EQ(native.scheduledNotifications().size(), 5u);
  events.emit(engine::SystemEventType::Resume);
  // Exit schedules as Suspend does. The Resume just before clears the list, so the five counted
  // next come from Exit itself.
  events.emit(engine::SystemEventType::Exit);
  EXPECT_EQ(native.scheduledNotifications().size(), 5u);
}

TEST(Notifications, OnTheSimulatorNothingIsScheduledOrCancelled) {
  HarnessOptions o;
  o.profile = "simulator";
  Harness h(o);
  auto& events = h.platform->systemEvents();
  events.emit(engine::SystemEventType::Suspend);
  events.emit(engine::SystemEventType::Resume);
  events.emit(engine::SystemEventType::Suspend);
  EXPECT_TRUE(h.native().scheduledNotifications().empty());
  // An empty list alone would also result from scheduling and then cancelling, so the call log is
  // checked to show that neither call was made.
  EXPECT_TRUE(h.native().callsNamed("scheduleNotification").empty());
  EXPECT_TRUE(h.native().callsNamed("cancelAllNotifications").empty());
}

TEST(Notifications, Android13IsAskedForThePermissionTwoSecondsAfterStart) {
  struct Case {
    std::string profile;
    bool canAsk;
    bool asked;
    bool alert;
  };
  // Only the Android 13 profile takes the permission path; where the dialog can't be shown there,
  // an alert appears in place of the request.
  const Case cases[] = {
      {"android-13", true, true, false},     {"android-13", false, false, true},
      {"android-phone", true, false, false},  // Android 12
      {"iphone", true, false, false},        {"desktop", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile + (c.canAsk ? "" : " (no permission dialog)"));
    HarnessOptions o;
    o.profile = c.profile;
    Harness h(o);
    // Set after the app has started but well before the two seconds are up, which is early enough
    // because the permission is asked for when the timer fires.
    h.native().permissionsAvailable = c.canAsk;
    // 1990 ms and then 20 more bracket the two-second mark: nothing may happen before it, and the
    // call must be there at 2010.
    h.advance(1990);
    EXPECT_TRUE(h.native().callsNamed("registerForPushNotifications").empty());
    h.advance(20);
    // Registration for push happens on all the profiles in the table, whether or not a permission
    // is asked for.
    EXPECT_EQ(h.native().callsNamed("registerForPushNotifications").size(), 1u);
    auto asked = h.native().callsNamed("requestPermission");
    ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(asked[0].args["permission"], "android.permission.POST_NOTIFICATIONS");
      EXPECT_EQ(asked[0].args["rationaleTitle"], "Notification access required");
      EXPECT_EQ(asked[0].args["rationaleText"], "Notification access is required to send notifications");
      EXPECT_EQ(asked[0].args["settingsRedirectTitle"], "Alert");
    }
    auto alert = h.native().openAlert();
    EXPECT_EQ(alert.has_value(), c.alert);
    if (c.alert) {
      EXPECT_EQ(alert->request.title, "Alert!");
      EXPECT_EQ(alert->request.message, "requestAppPermission not supported/setup on this device.");
    }
    // A restart before the timer fired cancels it: one request per start-up.
    h.restart();
    h.advance(2010);
    // The call log carries on across the restart, so two means one registration from each
    // start-up.
    EXPECT_EQ(h.native().callsNamed("registerForPushNotifications").size(), 2u);
  }
}
