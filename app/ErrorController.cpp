/*
 * Turns an unhandled error into a crash screen, an analytics event and, once the screen is closed,
 * a restart in place. handleError drops repeats, then calls showScreen and sendCrashEvent; the
 * screen's buttons come back through close and sendReport. close waits for a short delay and for
 * any scene change to end, then runs the restart action, during which this same object is released
 * and bound again by init. s_ is set only between init and release, and restartPending_ holds off
 * further errors and closes until the new init.
 */
#include "app/ErrorController.hpp"

#include <cctype>

#include "app/ProjectModules.hpp"
#include "app/Services.hpp"
#include "app/utilities/FileUtility.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

using engine::consoleLine;

ErrorController::~ErrorController() {
  // The owner releases before the engine goes; nothing here may touch it any more.
  screen_.reset();
}

// Forgetting the sent messages lets the new run report one of them again; cleared_ is left alone
// so lastCleared still answers after the restart.
void ErrorController::init(Services& s, std::function<void()> restart) {
  s_ = &s;
  rt_ = &s.engine.runtime();
  restart_ = std::move(restart);
  restartPending_ = false;
  sent_.clear();
  rt_->setErrorHandler(
      [this](const std::string& message, const std::string& trace) { handleError(message, trace); });
}

void ErrorController::dropScreen() {
  if (!screen_) return;
  screen_->removeSelf();
  // The screen may be going from one of its own buttons' handlers: keep it until the loop is
  // back at the top.
  if (rt_) rt_->post([old = screen_] {});
  screen_.reset();
}

void ErrorController::release(Services& s) {
  // A release for services other than the bound ones is ignored, so it cannot unbind a newer run.
  if (s_ != &s) return;
  dropScreen();
  // The timer and the frame listener both read s_ in their callbacks, so they must be gone before
  // it becomes null.
  if (restartTimer_) restartTimer_->cancel();
  restartTimer_.reset();
  if (waitListener_) rt_->removeFrameListener(waitListener_);
  waitListener_ = 0;
  rt_->setErrorHandler(nullptr);
  s_ = nullptr;
}

std::string ErrorController::cleanForAnalytics(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Read as unsigned so that bytes from 128 up stay positive: they pass both tests, which keeps
  // multi-byte characters whole. "a.b:" followed by a line break and " 12" comes out as "ab 12".
  for (unsigned char c : text) {
    if (c < 32 || c == 127) continue;
    if (c < 128 && c != ' ' && !std::isalnum(c)) continue;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::vector<std::string> ErrorController::resourceFolders() const {
  std::vector<std::string> out;
  if (!s_) return out;
  for (const auto& dir : s_->platform.files().resourceDirs()) {
    // Normalised so one folder has one spelling: "res/./img" becomes "res/img/" once the slash is
    // added.
    std::string d = dir.lexically_normal().string();
    if (d.empty()) continue;
    if (d.back() != '/') d += '/';
    out.push_back(d);
  }
  return out;
}

void ErrorController::handleError(const std::string& message, const std::string& trace) {
  consoleLine("1 errorHandler : " + engine::printable(message));
  consoleLine("2 stackTrace : " + engine::printable(trace));
  // Reported as handled in every case: the loop goes on.
  if (message.empty() && trace.empty()) return;
  if (!s_ || restartPending_) return;  // the restart that builds everything anew is on its way
  // Both texts must match to keep the screen. The same message with another trace gets a new
  // screen, but sent_ still stops a second event.
  if (screen_ && screen_->reportedMessage() == message && screen_->reportedTrace() == trace) return;
  showScreen(message, trace);
  sendCrashEvent(message, trace);
}

void ErrorController::showScreen(const std::string& message, const std::string& trace) {
  Services& s = *s_;
  dropScreen();
  ErrorViewUI::Params p;
  p.errorTitle = message;
  p.errorExplanation = trace;
  p.resourceFolders = resourceFolders();
  p.onClose = [this] { close(); };
  // The texts are captured by value because the references end with the handler, long before the
  // button is pressed.
  p.onReport = [this, message, trace] { sendReport(message, trace); };
  const Geometry g = Geometry::fromContent(s.engine.contentWidth(), s.engine.contentHeight());
  screen_ = ErrorViewUI::init(s.engine, g._W, g._H, std::move(p));
  screen_->setPosition(g._w, g._h);
  s.engine.stage().insert(screen_);
}

void ErrorController::sendCrashEvent(const std::string& message, const std::string& trace) {
  Services& s = *s_;
  if (!s.amplitudeUtil) return;
  const engine::DeviceInfo& info = s.platform.device();
  // An error can come before the services have a device, so one is then made from the platform's
  // data.
  const Device device = s.device ? *s.device : Device::from(info);
  if (device.isSimulator) return;
  // insert reports false for a message already in the set. The raw message is the key, not the
  // cleaned one.
  if (!sent_.insert(message).second) return;
  EventProperties props = EventProperties::object();
  props["app_version"] = device.isApple ? s.iosVersionString : s.androidVersionString;
  props["device_type"] = device.isApple ? "iOS" : "Android";
  props["platform_version"] = info.platformVersion.empty() ? "No Version Found" : info.platformVersion;
  props["error_message"] = cleanForAnalytics(message);
  props["error_stack_trace"] = cleanForAnalytics(trace);
  s.amplitudeUtil->logEvent(kCrashEvent, props);
}

bool ErrorController::sendReport(const std::string& message, const std::string& trace) {
  if (!s_ || !s_->fileUtility || !s_->utility) return false;
  Services& s = *s_;
  nlohmann::json crash = {{"errorTitle", message}, {"errorExplanation", trace}};
  // Written before the composer opens, since the attachment names this file rather than carrying
  // its content.
  if (!s.fileUtility->saveToFile(kCrashFile, crash)) {
    consoleLine("crash report: " + std::string(kCrashFile) + " could not be written");
    return false;
  }
  EmailOptions mail;
  mail.isCrashReport = true;
  mail.attachment = MailAttachmentSpec{engine::Folder::Documents, kCrashFile, "application/json"};
  return s.utility->showEmailPopup(s, mail);
}

// Tells whether what a module name stands for exists in this run: "scene." names are asked of the
// scene manager, the others map to a service pointer. An unknown name counts as not loaded.
bool ErrorController::isLoaded(const std::string& module) const {
  if (!s_) return false;
  const Services& s = *s_;
  if (module.rfind("scene.", 0) == 0) return s.engine.scenes().hasScene(module);
  if (module == "game.AppData" || module == "game.DataTable") return s.appData != nullptr;
  if (module == "game.Game" || module == "game.GamesList") return s.GAMESLIST != nullptr;
  if (module == "game.GameController" || module == "game.NavigationParameters")
    return s.GameController != nullptr;
  if (module == "utilities.device") return s.device != nullptr;
  if (module == "utilities.utilities" || module == "utilities.ButtonUtility") return s.utility != nullptr;
  if (module == "utilities.SoundController" || module == "utilities.SoundLoader")
    return s.soundController != nullptr;
  if (module == "NotificationController") return s.notificationController != nullptr;
  if (module == "main") return true;
  return false;
}

void ErrorController::close() {
  // A second press during the delay would otherwise start a second timer.
  if (!s_ || restartPending_) return;
  consoleLine("view is hidden goto back screen");
  dropScreen();
  Services& s = *s_;
  s.engine.scenes().removeHidden();
  // Done ahead of the restart, while the services isLoaded looks at still stand.
  cleared_ = ProjectModules::clearAllModules([this](const std::string& m) { return isLoaded(m); });
  restartPending_ = true;
  restartTimer_ = rt_->performWithDelay(kRestartDelayMs, [this] {
    restartTimer_.reset();
    // A scene change under way holds the scenes it moves between; the restart waits for its end.
    if (!s_->engine.scenes().transitioning()) {
      runRestart();
      return;
    }
    waitListener_ = rt_->addFrameListener([this](engine::Ms) {
      if (s_->engine.scenes().transitioning()) return;
      // Removed and zeroed before restarting, so the release inside the restart finds no listener
      // left to remove.
      rt_->removeFrameListener(waitListener_);
      waitListener_ = 0;
      runRestart();
    });
  });
}

// Calls a copy, because init assigns restart_ during the call and would destroy the function while
// it runs.
void ErrorController::runRestart() {
  // The start-up binds a new restart action while this one runs.
  auto restart = restart_;
  if (restart) {
    restart();
  } else {
    consoleLine("crash screen: nothing to restart");
    // With no restart there is no init to clear the flag, and later errors would stay off the
    // screen.
    restartPending_ = false;
  }
}

}  // namespace app
