#pragma once
// The crash handler. Every unhandled error of any dispatch (touch, timer, transition, frame,
// completion, system event) reaches it through the runtime's error boundary: it writes the error
// to the console, shows the crash screen over everything, records the crash through the analytics
// relay, lets the grown-up mail a report with the error attached, and on closing restarts the
// app in place: the restartable App is built again while this controller, the relay and the files
// stay as they are.
//
// It lives in the kept part (app/Kept.hpp) and is bound anew by each start-up.
//
// The same error raised again and again (a handler that fails on every frame or every tap) keeps
// the one crash screen and is sent once: "Pimbolo Crash" goes out once per distinct message until
// the restart, so an offline queue cannot grow without bound.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ErrorViewUI.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "engine/core/Runtime.hpp"

namespace app {

struct Services;

class ErrorController {
 public:
  static constexpr const char* kCrashFile = "crash.json";
  static constexpr const char* kCrashEvent = "Pimbolo Crash";
  static constexpr engine::Ms kRestartDelayMs = 100;

  ErrorController() = default;
  ~ErrorController();
  ErrorController(const ErrorController&) = delete;
  ErrorController& operator=(const ErrorController&) = delete;

  // Each start-up: installs the handler of unhandled errors (replacing the earlier one, so there
  // is only ever one) and binds this run's services. `restart` builds the restartable part anew.
  void init(Services& s, std::function<void()> restart);
  // The services are going away: the crash screen goes, and errors until the next init are only
  // written to the console.
  void release(Services& s);

  // The handler.
  void handleError(const std::string& message, const std::string& trace);
  // "Send Crash Report": writes crash.json with the texts as reported and opens the mail composer
  // with it attached. False when the file could not be written or the composer did not open.
  bool sendReport(const std::string& message, const std::string& trace);
  // The close button: the soft restart.
  void close();

  ErrorViewUI* crashScreen() const { return screen_.get(); }
  bool restartPending() const { return restartPending_; }
  const std::vector<std::string>& lastCleared() const { return cleared_; }

  // The message or trace as sent to analytics: without control characters (codes 0 to 31 and
  // 127) and without ASCII punctuation; letters, digits, blanks and non-ASCII bytes stay.
  static std::string cleanForAnalytics(const std::string& text);
  // The resource folders, each with a trailing "/", whose paths leave the shown texts.
  std::vector<std::string> resourceFolders() const;

 private:
  void dropScreen();
  void showScreen(const std::string& message, const std::string& trace);
  void sendCrashEvent(const std::string& message, const std::string& trace);
  void runRestart();
  bool isLoaded(const std::string& module) const;

  Services* s_ = nullptr;
  engine::Runtime* rt_ = nullptr;
  std::function<void()> restart_;
  std::shared_ptr<ErrorViewUI> screen_;
  std::set<std::string> sent_;
  bool restartPending_ = false;
  engine::TimerHandle restartTimer_;
  engine::FrameListenerId waitListener_ = 0;
  std::vector<std::string> cleared_;
};

}  // namespace app
