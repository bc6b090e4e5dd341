#pragma once
// `notificationController`: reminders while the app is away, the Android notification
// permission, push registration, and the launch arguments of a cold start, where a deep link
// (pimbolokidsquillet://...activity=<id>) or a push notification's data `a.activity` may name
// the activity to open (handed on through `urlActivityName`).
//
// Building it installs its notification listener, its system-event listener and a 2000 ms
// timer; destroying it removes all three, so a soft restart that builds a new one never
// doubles them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/native/NativeServices.hpp"
#include "engine/native/SystemEvents.hpp"

namespace app {

struct Services;
class AmplitudeUtil;

class NotificationController {
 public:
  static constexpr const char* kScheme = "pimbolokidsquillet://";
  static constexpr const char* kReminderAlert =
      "For little adventurers and their caring grown-ups! \xF0\x9F\x8C\x9F Join the fun again in our "
      "colorful "
      "world of learning and play. \xF0\x9F\x8E\x88\xF0\x9F\x93\x9A Let's explore together! \xF0\x9F\x9A\x80";
  static constexpr const char* kReminderSound = "alarm.caf";
  static constexpr int kReminderDays[] = {7, 14, 21, 28, 35};
  static constexpr engine::Ms kDelayedStartMs = 2000;
  static constexpr const char* kNoToken = "notoken";
  static constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

  // Records notifications through `amplitude`; sets `s.urlActivityName` from the launch.
  NotificationController(Services& s, AmplitudeUtil& amplitude);
  ~NotificationController();
  NotificationController(const NotificationController&) = delete;
  NotificationController& operator=(const NotificationController&) = delete;

  // Once per start-up, with this start's launch arguments.
  void notificationRecievedFromOutSide(const engine::LaunchArgs& launch);
  void scheduleNextNotification();
  void cancelAllNotification();
  std::string getToken() const;
  void registerForOneSignalPushNotifications();
  void askForNotificationPermissions();

  // The key=value pairs of a deep-link address: the scheme is dropped when the address begins
  // with it; keys and values are the longest runs of characters other than '&', '=' and '?';
  // a later key replaces an earlier one; nothing is decoded.
  static std::map<std::string, std::string> readDeepLinkPairs(const std::string& address);
  // The leading number of a platform version ("13" gives 13, "8.1.0" gives 8.1); nothing when
  // its first three characters do not read as one.
  static std::optional<double> leadingVersion(const std::string& version);

 private:
  // A notification event as handled: none at a plain launch.
  struct Incoming {
    std::optional<engine::NotificationEvent> notification;
    bool fromOutside = false;
    std::optional<std::string> url;
  };
  void handle(const Incoming& in);
  void onSystemEvent(const engine::SystemEvent& e);
  void delayedStart();

  Services& s_;
  AmplitudeUtil& amplitude_;
  engine::Subscription systemListener_;
  engine::Tasks tasks_;  // the delayed start; ends with the controller
};

}  // namespace app
