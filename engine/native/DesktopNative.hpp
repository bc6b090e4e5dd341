#pragma once
// The desktop's nearest real thing for each native service; a test may also have every call
// recorded as in RecordingNativeServices (keepRecords), a run of the app records none.
//   alert          shown through the AlertPresenter when one is installed (drawn in-app), and
//                  written to the console; answered through pressAlertButton
//   mail           an .eml file in "outbox/" of the documents folder, then xdg-open of a mailto
//                  link when allowed
//   share          written to the console and put on the clipboard (when a window exists)
//   store review   opens the store page that the app gives (setStorePage) like openUrl
//   open URL       xdg-open for http, https and mailto when allowed, else written to the console
//   photo library  a copy in "photo_library/" of the documents folder
//   permissions    granted
//   notifications  the schedule is kept in "notifications.json" of the documents folder
//   push token     "notoken"
//   screen         keeping awake turns the screen saver off; the other controls do nothing

#include <sys/types.h>

#include <optional>
#include <vector>

#include "engine/files/Files.hpp"
#include "engine/native/NativeServices.hpp"

namespace engine {

class Settings;

class DesktopNativeServices : public RecordingNativeServices {
 public:
  DesktopNativeServices(Runtime& rt, Files& files, const Settings& settings);
  ~DesktopNativeServices() override;

  void setAlertPresenter(AlertPresenter* presenter) { presenter_ = presenter; }
  // The app's page in the store, which a store review opens; empty: a review opens nothing.
  void setStorePage(std::string url) { storePage_ = std::move(url); }

  int showAlert(const AlertRequest& alert, AlertCallback onButton) override;
  bool composeMail(const MailRequest& mail) override;
  bool share(const ShareRequest& share) override;
  bool requestStoreReview(const std::string& packageId) override;
  bool openUrl(const std::string& url) override;
  void saveToPhotoLibrary(const fs::path& picture,
                          std::function<void(bool ok, const std::string& reason)> done) override;
  void setKeepScreenAwake(bool awake) override;

  static constexpr const char* kScheduleFile = "notifications.json";
  static constexpr const char* kOutboxFolder = "outbox";
  // One composer at a time, as on a phone: for this long after a mail is written the composer
  // counts as open, and another mail asked for meanwhile opens nothing (composeMail is false).
  static constexpr int64_t kComposerOpenMs = 10000;
  static constexpr const char* kPhotoFolder = "photo_library";

  // The .eml text of a mail (exposed for tests).
  static std::string emlText(const MailRequest& mail, const std::string& boundary, const std::string& date);
  static bool allowedUrlScheme(const std::string& url);

 protected:
  void notificationsChanged() override;
  void onAlertAnswered(int id) override;

 private:
  bool launch(const std::string& target);
  void reapChildren();
  void loadSchedule();

  Files& files_;
  const Settings& settings_;
  AlertPresenter* presenter_ = nullptr;
  std::string storePage_;
  std::vector<pid_t> children_;
  int mailCounter_ = 0;
  std::optional<int64_t> composerOpenedAt_;
};

}  // namespace engine
