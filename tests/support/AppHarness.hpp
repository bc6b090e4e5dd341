#pragma once
// The real app on a headless engine and a recording platform, built through the same host as
// main's start-up, with a fresh documents folder and (optionally) a catalogue of the test's own
// laid over the shipped resources.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/App.hpp"
#include "app/Host.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/TapById.hpp"
#include "support/TempDir.hpp"
#include "support/Touches.hpp"

namespace apptest {

struct HarnessOptions {
  int width = 1136, height = 640;
  std::string profile = "desktop";
  std::optional<nlohmann::json> catalogue;          // replaces game/parameters.json
  std::map<std::string, std::string> resources;     // resource path -> content, laid over the shipped ones
  const testsupport::TempDir* documents = nullptr;  // shared between runs; a fresh one otherwise
  std::map<std::string, std::string> environment;   // PIMBOLO_* settings overrides
  engine::LaunchArgs launch;                        // what the app was opened with
};

class Harness {
 public:
  explicit Harness(HarnessOptions o = {}) : opts_(std::move(o)) {
    if (opts_.catalogue) testsupport::writeText(overlay_ / "game/parameters.json", opts_.catalogue->dump());
    for (const auto& [path, content] : opts_.resources) testsupport::writeText(overlay_ / path, content);
    app::HostOptions ho;
    ho.headless = true;
    ho.width = opts_.width;
    ho.height = opts_.height;
    ho.packs = {overlay_.path()};
    ho.documentsDir = docs();
    ho.profile = opts_.profile;
    ho.recording = true;
    ho.environment = opts_.environment;
    host_ = std::make_unique<app::Host>(ho);
    engine = &host_->engine;
    platform = &host_->platform;
    platform->recordingNative()->setLaunchArgs(opts_.launch);
    start();
  }
  ~Harness() {
    app.reset();
    host_.reset();
  }

  // Builds the app (again, for a soft restart) and delivers the platform's start event.
  void start() {
    app = std::make_unique<app::App>(*engine, *platform, kept);
    platform->systemEvents().emit(engine::SystemEventType::Start);
  }
  void restart() {
    app.reset();
    start();
  }

  std::filesystem::path docs() const { return opts_.documents ? opts_.documents->path() : ownDocs_.path(); }
  app::Services& s() { return app->services(); }
  engine::SceneManager& scenes() { return engine->scenes(); }
  std::string scene() { return scenes().currentSceneName(); }
  engine::Files& files() { return host_->files; }
  engine::RecordingNativeServices& native() { return *platform->recordingNative(); }
  engine::RecordingAudio& audio() { return *platform->recordingAudio(); }
  void advance(engine::Ms ms) { engine->runtime().advance(ms); }
  // Runs the clock in small steps until `name` is the current scene and no scene change is under
  // way, for at most maxMs; false when it never got there. Tests wait for a scene this way rather
  // than knowing how long the screens before it take.
  bool advanceUntilScene(const std::string& name, engine::Ms maxMs = 10000) {
    constexpr engine::Ms kStepMs = 10;
    for (engine::Ms waited = 0;; waited += kStepMs) {
      if (scene() == name && !scenes().transitioning()) return true;
      if (waited >= maxMs) return false;
      advance(kStepMs);
    }
  }
  // Past the splash, on the menu.
  void toMenu() { EXPECT_TRUE(advanceUntilScene("scene.MainScrollMenu")) << "still on " << scene(); }
  bool tap(const std::string& id) { return testsupport::tapById(*engine, id); }
  engine::DisplayObject* find(const std::string& id) { return testsupport::findShown(*engine, id); }
  engine::Point centreOf(const std::string& id) { return testsupport::centreOf(*engine, id); }
  void press(engine::Point from, const std::vector<engine::Point>& offsets = {}) {
    testsupport::press(*engine, from, offsets);
  }
  // Stops the menu's looping thumbnail animations (as leaving the menu does), so that the live
  // timer and transition counts are what the test itself started.
  void quietMenu() {
    if (engine::Scene* menu = scenes().getScene("scene.MainScrollMenu")) menu->hide(engine::ScenePhase::Will);
  }
  // Taps and waits for the scene change to finish.
  bool tapAndSettle(const std::string& id) {
    bool ok = tap(id);
    advance(600);
    return ok;
  }

  engine::Engine* engine = nullptr;
  engine::Platform* platform = nullptr;
  std::unique_ptr<app::App> app;
  app::Kept kept;  // outlives restarts, as main's does

 private:
  HarnessOptions opts_;
  testsupport::TempDir overlay_, ownDocs_;
  std::unique_ptr<app::Host> host_;
};

// A catalogue of the shown categories given, each holding the activities given, every activity
// with `levels` levels.
inline nlohmann::json catalogue(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& categories, int levels,
    const std::vector<std::string>& order = {}) {
  nlohmann::json games = nlohmann::json::object();
  nlohmann::json ord = nlohmann::json::array();
  for (const auto& [cat, acts] : categories) {
    nlohmann::json l = nlohmann::json::array();
    for (const auto& a : acts) {
      l.push_back({{"name", a}, {"game", true}});
      nlohmann::json al = nlohmann::json::array();
      for (int i = 1; i <= levels; ++i) al.push_back({{"name", "level_" + std::to_string(i)}});
      games[a] = {{"game_type", "subgame"}, {"levels", al}};
    }
    games[cat] = {{"levels", l}};
    ord.push_back(cat);
  }
  if (!order.empty()) ord = order;
  return {{"order", ord}, {"games", games}};
}

}  // namespace apptest
