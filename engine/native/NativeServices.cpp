#include "engine/native/NativeServices.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/Runtime.hpp"

namespace engine {

RecordingNativeServices::RecordingNativeServices(Runtime& rt)
    : rt_(rt), alive_(std::make_shared<bool>(true)) {}

RecordingNativeServices::~RecordingNativeServices() = default;

void RecordingNativeServices::record(std::string name, Json args) {
  if (keepRecords_) calls_.push_back({std::move(name), std::move(args)});
}

void RecordingNativeServices::post(std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  Runtime* rt = &rt_;
  rt_.post([alive, rt, fn = std::move(fn)] {
    if (alive.lock()) rt->guard(fn, "native callback");
  });
}

std::vector<NativeCall> RecordingNativeServices::callsNamed(const std::string& name) const {
  std::vector<NativeCall> out;
  for (const auto& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

int RecordingNativeServices::showAlert(const AlertRequest& alert, AlertCallback onButton) {
  int id = static_cast<int>(alerts_.size()) + 1;
  alerts_.push_back({id, alert, true, -1});
  alertCallbacks_.push_back(std::move(onButton));
  record("showAlert",
         {{"id", id}, {"title", alert.title}, {"message", alert.message}, {"buttons", alert.buttons}});
  return id;
}

bool RecordingNativeServices::pressAlertButton(int alertId, int index) {
  if (alertId < 1 || alertId > static_cast<int>(alerts_.size())) return false;
  AlertRecord& a = alerts_[alertId - 1];
  if (!a.open || index < 0 || index >= static_cast<int>(a.request.buttons.size())) return false;
  a.open = false;
  a.pressed = index;
  record("alertButton", {{"id", alertId}, {"index", index}, {"button", a.request.buttons[index]}});
  AlertCallback cb = std::move(alertCallbacks_[alertId - 1]);
  alertCallbacks_[alertId - 1] = nullptr;
  onAlertAnswered(alertId);
  if (cb) post([cb = std::move(cb), index] { cb(index); });
  return true;
}

bool RecordingNativeServices::pressAlertButton(int index) {
  auto a = openAlert();
  return a && pressAlertButton(a->id, index);
}

std::optional<AlertRecord> RecordingNativeServices::openAlert() const {
  for (auto it = alerts_.rbegin(); it != alerts_.rend(); ++it)
    if (it->open) return *it;
  return std::nullopt;
}

bool RecordingNativeServices::composeMail(const MailRequest& mail) {
  Json att = Json::array();
  for (const auto& a : mail.attachments)
    att.push_back({{"file", a.file.string()}, {"filename", a.filename}, {"type", a.mimeType}});
  record("composeMail",
         {{"to", mail.to}, {"subject", mail.subject}, {"body", mail.body}, {"attachments", att}});
  if (keepRecords_) mails_.push_back(mail);
  return true;
}

bool RecordingNativeServices::share(const ShareRequest& s) {
  record("share", {{"message", s.message}, {"url", s.url}, {"image", s.image ? s.image->string() : ""}});
  if (keepRecords_) shares_.push_back(s);
  return true;
}

bool RecordingNativeServices::requestStoreReview(const std::string& packageId) {
  record("requestStoreReview", {{"packageId", packageId}});
  return true;
}

bool RecordingNativeServices::openUrl(const std::string& url) {
  record("openUrl", {{"url", url}});
  if (keepRecords_) urls_.push_back(url);
  return true;
}

void RecordingNativeServices::saveToPhotoLibrary(const fs::path& picture,
                                                 std::function<void(bool, const std::string&)> done) {
  record("saveToPhotoLibrary", {{"file", picture.string()}});
  bool ok = photoLibraryWorks;
  if (done)
    post([done = std::move(done), ok] { done(ok, ok ? "" : "the photo library refused the picture"); });
}

void RecordingNativeServices::requestPermission(const PermissionRequest& r, std::function<void(bool)> done) {
  record("requestPermission", {{"permission", r.permission},
                               {"rationaleTitle", r.rationaleTitle},
                               {"rationaleText", r.rationaleText},
                               {"settingsRedirectTitle", r.settingsRedirectTitle}});
  bool granted = permissionAnswer;
  if (done) post([done = std::move(done), granted] { done(granted); });
}

int64_t RecordingNativeServices::nowSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int RecordingNativeServices::scheduleNotification(const LocalNotification& n) {
  // Ids start again at 1 rather than run past the largest int.
  if (nextNotificationId_ < 1 || nextNotificationId_ == std::numeric_limits<int>::max())
    nextNotificationId_ = 1;
  int64_t fireAt = 0;
  if (__builtin_add_overflow(nowSeconds(), n.delaySeconds, &fireAt))
    fireAt = n.delaySeconds < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  ScheduledNotification s{nextNotificationId_++, fireAt, n};
  scheduled_.push_back(s);
  record("scheduleNotification", toJson(s));
  notificationsChanged();
  return s.id;
}

void RecordingNativeServices::cancelAllNotifications() {
  record("cancelAllNotifications", Json::object());
  scheduled_.clear();
  notificationsChanged();
}

void RecordingNativeServices::setScheduled(std::vector<ScheduledNotification> s, int nextId) {
  scheduled_ = std::move(s);
  nextNotificationId_ = nextId;
}

void RecordingNativeServices::registerForPushNotifications() {
  record("registerForPushNotifications", Json::object());
}

void RecordingNativeServices::setNotificationListener(
    std::function<void(const NotificationEvent&)> listener) {
  notificationListener_ = std::move(listener);
}

void RecordingNativeServices::deliverNotification(const NotificationEvent& e) {
  if (!notificationListener_) return;
  auto listener = notificationListener_;
  post([listener, e] { listener(e); });
}

void RecordingNativeServices::setKeepScreenAwake(bool awake) {
  awake_ = awake;
  record("setKeepScreenAwake", {{"awake", awake}});
}

void RecordingNativeServices::setStatusBarHidden(bool hidden) {
  record("setStatusBarHidden", {{"hidden", hidden}});
}

void RecordingNativeServices::setImmersiveMode(bool on) {
  record("setImmersiveMode", {{"on", on}});
}

void RecordingNativeServices::requestExit() {
  record("requestExit", Json::object());
  exitRequested_ = true;
  if (onExit) onExit();
}

Json toJson(const LocalNotification& n) {
  return {{"delaySeconds", n.delaySeconds}, {"alert", n.alert}, {"sound", n.sound}, {"custom", n.custom}};
}

Json toJson(const ScheduledNotification& s) {
  Json j = toJson(s.notification);
  j["id"] = s.id;
  j["fireAt"] = s.fireAt;
  return j;
}

std::optional<ScheduledNotification> scheduledFromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto num = [&](const char* k) {
    return j.contains(k) && (j[k].is_number_integer() &&
                             !(j[k].is_number_unsigned() && j[k].get<uint64_t>() > uint64_t(INT64_MAX)));
  };
  auto str = [&](const char* k) { return j.contains(k) && j[k].is_string(); };
  if (!num("id") || !num("fireAt") || !num("delaySeconds") || !str("alert") || !str("sound"))
    return std::nullopt;
  // Ids are positive ints, and the next one must still be one.
  if (j["id"].get<int64_t>() < 1 || j["id"].get<int64_t>() >= std::numeric_limits<int>::max())
    return std::nullopt;
  ScheduledNotification s;
  s.id = static_cast<int>(j["id"].get<int64_t>());
  s.fireAt = j["fireAt"].get<int64_t>();
  s.notification.delaySeconds = j["delaySeconds"].get<int64_t>();
  s.notification.alert = j["alert"].get<std::string>();
  s.notification.sound = j["sound"].get<std::string>();
  s.notification.custom = j.contains("custom") ? j["custom"] : Json::object();
  return s;
}

}  // namespace engine
