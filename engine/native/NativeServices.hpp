#pragma once
// The phone's native dialogs and services behind one interface: alerts, mail composer, share
// sheet, store review, opening a URL, the photo library, runtime permissions, local and push
// notifications, screen controls and the launch arguments of a cold start.
//
// RecordingNativeServices records every call and lets a test press alert buttons and deliver
// notifications. DesktopNativeServices (DesktopNative.hpp) records the same way and does the
// nearest real thing on a desktop. Every callback arrives on the main loop, inside the loop's
// error boundary.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Json.hpp"
#include "engine/files/Paths.hpp"

namespace engine {

class Runtime;

struct AlertRequest {
  std::string title, message;
  std::vector<std::string> buttons;
};
// Receives the pressed button's index, from 0.
using AlertCallback = std::function<void(int buttonIndex)>;

struct AlertRecord {
  int id = 0;
  AlertRequest request;
  bool open = true;
  int pressed = -1;
};

// The display side draws alerts in-app: present() shows a modal alert and calls press(index)
// once when a button is pressed; dismiss() takes it away when it was answered elsewhere (it
// may be called for an alert already gone).
class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  virtual void present(int id, const AlertRequest& alert, std::function<void(int)> press) = 0;
  virtual void dismiss(int id) = 0;
};

struct MailAttachment {
  fs::path file;         // absolute
  std::string filename;  // as the recipient sees it; the file's own name when empty
  std::string mimeType;
};
struct MailRequest {
  std::vector<std::string> to;
  std::string subject, body;
  std::vector<MailAttachment> attachments;
};

struct ShareRequest {
  std::string message;
  std::string url;
  std::optional<fs::path> image;
};

struct PermissionRequest {
  std::string permission;  // e.g. "android.permission.POST_NOTIFICATIONS"
  std::string rationaleTitle, rationaleText, settingsRedirectTitle;
};

// Whether the photo library can take a picture now (access granted) and whether the device has one.
struct PhotoLibraryStatus {
  bool usable = true;
  bool present = true;
};

struct LocalNotification {
  int64_t delaySeconds = 0;
  std::string alert;
  std::string sound;
  Json custom = Json::object();
};
struct ScheduledNotification {
  int id = 0;
  int64_t fireAt = 0;  // seconds since the epoch
  LocalNotification notification;
};

struct NotificationEvent {
  enum class Kind { Push, Local };
  Kind kind = Kind::Local;
  std::string alert;
  std::string applicationState;  // "active", "inactive", "background"
  Json custom = Json::object();
};

struct LaunchArgs {
  std::optional<std::string> url;
  std::optional<NotificationEvent> notification;
};

// One recorded call: its name and its arguments.
struct NativeCall {
  std::string name;
  Json args;
};

class NativeServices {
 public:
  virtual ~NativeServices() = default;

  virtual int showAlert(const AlertRequest& alert, AlertCallback onButton) = 0;
  // Answers an open alert as if that button were pressed (its callback runs, the alert goes);
  // false when the alert is no longer open.
  virtual bool answerAlert(int alertId, int buttonIndex) = 0;
  // True when the composer opened (on a desktop: the mail was written to the outbox).
  virtual bool composeMail(const MailRequest& mail) = 0;
  virtual bool share(const ShareRequest& share) = 0;
  // The platform's store popup for the app; false where there is none.
  virtual bool requestStoreReview(const std::string& packageId) = 0;
  // False when the address was not opened (a refused scheme, or opening is not allowed).
  virtual bool openUrl(const std::string& url) = 0;
  // done(ok, reason): the outcome as it happened, never assumed.
  virtual void saveToPhotoLibrary(const fs::path& picture,
                                  std::function<void(bool ok, const std::string& reason)> done) = 0;
  virtual PhotoLibraryStatus photoLibraryStatus() const = 0;
  virtual bool canRequestPermissions() const = 0;
  virtual void requestPermission(const PermissionRequest& request,
                                 std::function<void(bool granted)> done) = 0;

  virtual int scheduleNotification(const LocalNotification& n) = 0;
  virtual void cancelAllNotifications() = 0;
  virtual std::vector<ScheduledNotification> scheduledNotifications() const = 0;
  virtual void registerForPushNotifications() = 0;
  // The device's push token; "notoken" when it has none.
  virtual std::string pushToken() const = 0;
  // Notifications that reach the running app.
  virtual void setNotificationListener(std::function<void(const NotificationEvent&)> listener) = 0;

  virtual void setKeepScreenAwake(bool awake) = 0;
  virtual void setStatusBarHidden(bool hidden) = 0;
  virtual void setImmersiveMode(bool on) = 0;
  virtual void requestExit() = 0;

  virtual const LaunchArgs& launchArgs() const = 0;
};

class RecordingNativeServices : public NativeServices {
 public:
  explicit RecordingNativeServices(Runtime& rt);
  ~RecordingNativeServices() override;

  int showAlert(const AlertRequest& alert, AlertCallback onButton) override;
  bool answerAlert(int alertId, int buttonIndex) override { return pressAlertButton(alertId, buttonIndex); }
  bool composeMail(const MailRequest& mail) override;
  bool share(const ShareRequest& share) override;
  bool requestStoreReview(const std::string& packageId) override;
  bool openUrl(const std::string& url) override;
  void saveToPhotoLibrary(const fs::path& picture,
                          std::function<void(bool ok, const std::string& reason)> done) override;
  PhotoLibraryStatus photoLibraryStatus() const override { return photoLibrary; }
  bool canRequestPermissions() const override { return permissionsAvailable; }
  void requestPermission(const PermissionRequest& request, std::function<void(bool granted)> done) override;
  int scheduleNotification(const LocalNotification& n) override;
  void cancelAllNotifications() override;
  std::vector<ScheduledNotification> scheduledNotifications() const override { return scheduled_; }
  void registerForPushNotifications() override;
  std::string pushToken() const override { return token; }
  void setNotificationListener(std::function<void(const NotificationEvent&)> listener) override;
  void setKeepScreenAwake(bool awake) override;
  void setStatusBarHidden(bool hidden) override;
  void setImmersiveMode(bool on) override;
  void requestExit() override;
  const LaunchArgs& launchArgs() const override { return launch_; }

  // The calls, mails, shares and links asked for are kept for tests to read; a run of the app
  // keeps none (they would grow for as long as it runs).
  void keepRecords(bool on) { keepRecords_ = on; }
  bool keepsRecords() const { return keepRecords_; }

  // What tests read and steer.
  const std::vector<NativeCall>& calls() const { return calls_; }
  std::vector<NativeCall> callsNamed(const std::string& name) const;
  const std::vector<AlertRecord>& alerts() const { return alerts_; }
  const std::vector<MailRequest>& mails() const { return mails_; }
  const std::vector<ShareRequest>& shares() const { return shares_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }
  // Presses a button of the newest open alert (or of the alert with this id). False when there
  // is no such open alert or button; the callback then never runs.
  bool pressAlertButton(int index);
  bool pressAlertButton(int alertId, int index);
  std::optional<AlertRecord> openAlert() const;
  // A notification arriving while the app runs.
  void deliverNotification(const NotificationEvent& e);
  void setLaunchArgs(LaunchArgs args) { launch_ = std::move(args); }
  bool keepScreenAwake() const { return awake_; }
  bool exitRequested() const { return exitRequested_; }
  // Called by requestExit (the engine's quit, on a desktop).
  std::function<void()> onExit;

  std::string token = "notoken";
  bool permissionsAvailable = true;
  bool permissionAnswer = true;
  bool photoLibraryWorks = true;    // the recording backend's answer to saveToPhotoLibrary
  PhotoLibraryStatus photoLibrary;  // what photoLibraryStatus answers

 protected:
  void record(std::string name, Json args);
  void post(std::function<void()> fn);
  Runtime& runtime() { return rt_; }
  std::weak_ptr<bool> aliveToken() const { return alive_; }
  // Seconds since the epoch (the schedule's clock).
  virtual int64_t nowSeconds() const;
  virtual void notificationsChanged() {}
  void setScheduled(std::vector<ScheduledNotification> s, int nextId);
  virtual void onAlertAnswered(int /*id*/) {}

 private:
  Runtime& rt_;
  std::shared_ptr<bool> alive_;
  std::vector<NativeCall> calls_;
  std::vector<AlertRecord> alerts_;
  std::vector<AlertCallback> alertCallbacks_;  // by alert id - 1
  std::vector<MailRequest> mails_;
  std::vector<ShareRequest> shares_;
  std::vector<std::string> urls_;
  std::vector<ScheduledNotification> scheduled_;
  int nextNotificationId_ = 1;
  std::function<void(const NotificationEvent&)> notificationListener_;
  LaunchArgs launch_;
  bool awake_ = false;
  bool exitRequested_ = false;
  bool keepRecords_ = true;
};

Json toJson(const LocalNotification& n);
Json toJson(const ScheduledNotification& s);
std::optional<ScheduledNotification> scheduledFromJson(const Json& j);

}  // namespace engine
