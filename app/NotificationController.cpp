/*
 * Handles notifications in both directions. Events from the native listener and the launch
 * arguments are both wrapped as Incoming and go through one handler, which logs them and may set
 * the activity to open. System events drive the other direction: reminders are cleared while the
 * app is in use and queued again when it is left. A timer started by the constructor later
 * triggers push registration and the permission request.
 */
#include "app/NotificationController.hpp"

#include <cstdlib>

#include "app/OneSignalNotifications.hpp"
#include "app/Services.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

using engine::consoleLine;

NotificationController::NotificationController(Services& s, AmplitudeUtil& amplitude)
    : s_(s), amplitude_(amplitude), tasks_(s.engine.runtime()) {
  // Events arriving this way are marked as not from outside, so a push received while the app runs
  // is logged but never picks an activity.
  s_.platform.native().setNotificationListener([this](const engine::NotificationEvent& e) {
    handle({e, false, std::nullopt});
  });
  systemListener_ =
      s_.platform.systemEvents().addListener([this](const engine::SystemEvent& e) { onSystemEvent(e); });
  tasks_.timer(kDelayedStartMs, [this] { delayedStart(); });
}

// The native listener captures this controller and the native services outlive it, so it has to be
// replaced with an empty one here. The system-event subscription is a member and ends with the
// object.
NotificationController::~NotificationController() {
  s_.platform.native().setNotificationListener({});
  tasks_.cancelAll();
}

void NotificationController::notificationRecievedFromOutSide(const engine::LaunchArgs& launch) {
  handle({launch.notification, true, launch.url});
}

// Push comes first, then local notification, then deep link, and the first match ends the
// handling. A launch carrying both a notification and an address therefore ignores the address.
void NotificationController::handle(const Incoming& in) {
  using Kind = engine::NotificationEvent::Kind;
  if (in.notification && in.notification->kind == Kind::Push) {
    const engine::NotificationEvent& n = *in.notification;
    std::string activity;
    // The checks must stay in this order: indexing a const JSON object with an absent key is
    // undefined, and reading a non-string value as a string throws.
    if (n.custom.is_object() && n.custom.contains("a") && n.custom["a"].is_object()) {
      const auto& a = n.custom["a"];
      if (in.fromOutside && a.contains("activity") && a["activity"].is_string())
        activity = a["activity"].get<std::string>();
    }
    // An empty name leaves any value set earlier in place; the log shows it as "Empty".
    if (!activity.empty()) s_.urlActivityName = activity;
    amplitude_.logEvent("Notification Received", {{"notification_type", "Push Notification"},
                                                  {"application_state", n.applicationState},
                                                  {"alert_message", n.alert},
                                                  {"activity_name", activity.empty() ? "Empty" : activity}});
    return;
  }
  if (in.notification) {
    const engine::NotificationEvent& n = *in.notification;
    amplitude_.logEvent("Notification Received", {{"notification_type", "Local Notification"},
                                                  {"application_state", n.applicationState},
                                                  {"alert_message", n.alert}});
    return;
  }
  if (in.url) {
    auto pairs = readDeepLinkPairs(*in.url);
    if (auto it = pairs.find("activity"); it != pairs.end()) s_.urlActivityName = it->second;
  }
}

// After the scheme is dropped, "open?activity=abc" skips "open", which has no "=", then stores
// activity as abc. In "a=b=c" the pair a, b is kept and the leftover "c" is skipped. Each pass
// moves the position forward, so the loop ends.
std::map<std::string, std::string> NotificationController::readDeepLinkPairs(const std::string& address) {
  std::string rest = address;
  const std::string scheme = kScheme;
  if (rest.rfind(scheme, 0) == 0) rest = rest.substr(scheme.size());
  auto separator = [](char c) { return c == '&' || c == '=' || c == '?'; };
  std::map<std::string, std::string> pairs;
  const size_t n = rest.size();
  size_t i = 0;
  while (i < n) {
    if (separator(rest[i])) {
      ++i;
      continue;
    }
    size_t keyEnd = i;
    while (keyEnd < n && !separator(rest[keyEnd])) ++keyEnd;
    if (keyEnd == n || rest[keyEnd] != '=') {  // text without "=" is skipped
      i = keyEnd;
      continue;
    }
    size_t valueEnd = keyEnd + 1;
    while (valueEnd < n && !separator(rest[valueEnd])) ++valueEnd;
    // A key with nothing after "=" stores no pair, so "a=1&a=" still gives 1.
    if (valueEnd > keyEnd + 1)
      pairs[rest.substr(i, keyEnd - i)] = rest.substr(keyEnd + 1, valueEnd - keyEnd - 1);
    i = valueEnd;
  }
  return pairs;
}

void NotificationController::onSystemEvent(const engine::SystemEvent& e) {
  // On a simulator reminders are neither cancelled nor queued; a missing device record does not
  // stop them.
  if (s_.device && s_.device->isSimulator) return;
  switch (e.type) {
    case engine::SystemEventType::Start:
    case engine::SystemEventType::Resume:
      cancelAllNotification();
      break;
    case engine::SystemEventType::Suspend:
    case engine::SystemEventType::Exit:
      // Cancelling before scheduling keeps one set: a Suspend followed by an Exit leaves five
      // reminders, not ten.
      cancelAllNotification();
      scheduleNextNotification();
      break;
  }
}

void NotificationController::scheduleNextNotification() {
  for (int days : kReminderDays) {
    engine::LocalNotification n;
    // 7 days become 604800 seconds and 35 days 3024000, all counted from the moment of leaving.
    n.delaySeconds = static_cast<int64_t>(days) * 86400;
    n.alert = kReminderAlert;
    n.sound = kReminderSound;
    s_.platform.native().scheduleNotification(n);
  }
}

void NotificationController::cancelAllNotification() {
  s_.platform.native().cancelAllNotifications();
}

std::string NotificationController::getToken() const {
  std::string token = s_.platform.native().pushToken();
  return token.empty() ? kNoToken : token;
}

void NotificationController::registerForOneSignalPushNotifications() {
  std::string token = getToken();
  if (token.empty() || token == kNoToken) {
    consoleLine("Device token not found and not Registering for one signal push notificaions");
    return;
  }
  OneSignalNotifications::registerForPushNotification(s_, token);
}

void NotificationController::delayedStart() {
  // Registration is requested without waiting for the answer to the permission prompt that
  // follows.
  s_.platform.native().registerForPushNotifications();
  askForNotificationPermissions();
}

// Three characters are enough for the comparison made here: "10.1" is cut to "10." and reads as
// 10. Trailing spaces are accepted, as in "9 ", but other leftovers, as in "8a", give nothing.
std::optional<double> NotificationController::leadingVersion(const std::string& version) {
  std::string head = version.substr(0, 3);
  char* end = nullptr;
  double v = std::strtod(head.c_str(), &end);
  if (end == head.c_str()) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != '\0') return std::nullopt;
  return v;
}

void NotificationController::askForNotificationPermissions() {
  if (!s_.device || !s_.device->isAndroid) return;
  auto version = leadingVersion(s_.platform.device().platformVersion);
  // Android asks the user for the notification permission at run time only from version 13, so 12
  // or 8.1 stops here, as does a version that cannot be read.
  if (!version || *version < 13) return;
  engine::NativeServices& native = s_.platform.native();
  if (!native.canRequestPermissions()) {
    native.showAlert({"Alert!", "requestAppPermission not supported/setup on this device.", {"OK"}}, {});
    return;
  }
  // The callback captures nothing, so an answer arriving after this controller is gone touches no
  // dead object.
  native.requestPermission(
      {kNotificationPermission, "Notification access required",
       "Notification access is required to send notifications", "Alert"},
      [](bool granted) {
        consoleLine(std::string("notification permission ") + (granted ? "granted" : "refused"));
      });
}

}  // namespace app
