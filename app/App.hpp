#pragma once
// The restartable part of the app: builds the services object in the order of the start-up
// sequence, registers the screens and the listeners, and opens the splash. Destroying it removes
// what it installed, so a soft restart that builds a new App never doubles a listener.

#include <memory>
#include <string>
#include <vector>

#include "app/Kept.hpp"
#include "app/Services.hpp"
#include "engine/Engine.hpp"
#include "engine/native/SystemEvents.hpp"

namespace app {

// The developer tools' screens that no activity record or routing row leads to (the quizzes).
const std::vector<std::string>& developerOnlyScenes();

class App {
 public:
  // `kept` is what survives a soft restart; without one the App keeps its own.
  App(engine::Engine& engine, engine::Platform& platform, Kept& kept);
  App(engine::Engine& engine, engine::Platform& platform);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Services& services() { return *s_; }
  // The names of the screens this App registered: the shell's and the activities'.
  const std::vector<std::string>& sceneNames() const { return sceneNames_; }

  // The start/resume listener's work: the launch counter (starts and resumes together) and a
  // new analytics session when the last one lapsed.
  void onStartOrResume();

  // The crash screen's soft restart: everything this App built goes, and the start-up runs again
  // from its first step on the same kept part.
  void softRestart();

 private:
  void startUp();
  void tearDown();
  void registerScenes();
  std::unique_ptr<Kept> ownKept_;
  Kept& kept_;
  std::unique_ptr<Services> s_;
  std::vector<std::string> sceneNames_;
  engine::Subscription startResumeListener_;
  engine::Subscription backKeyListener_;
  bool restarted_ = false;
};

}  // namespace app
