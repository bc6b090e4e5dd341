// Pimbolo's entry point: reads the command line, makes the host (one Files shared by the engine
// and the platform), starts the app on it, and runs either the window's loop or a headless
// script.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/App.hpp"
#include "app/Host.hpp"
#include "app/MonkeyHooks.hpp"
#include "app/utilities/memoryAnalytics.hpp"
#include "app/utilities/test.hpp"
#include "engine/Engine.hpp"
#include "engine/files/Json.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/headless/Monkey.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/widgets/AlertView.hpp"

namespace {

// The largest window side: beyond it the frame alone would not fit in memory.
constexpr int kMaxWindowSide = 8192;

// WIDTHxHEIGHT in pixels, each from 1 to kMaxWindowSide, and nothing after it.
bool parseSize(const std::string& s, int& w, int& h) {
  const char* p = s.data();
  const char* end = s.data() + s.size();
  auto side = [&](int& out) {
    auto [next, ec] = std::from_chars(p, end, out);
    if (ec != std::errc() || next == p) return false;
    p = next;
    return out > 0 && out <= kMaxWindowSide;
  };
  if (!side(w) || p == end || *p++ != 'x' || !side(h)) return false;
  return p == end;
}

void usage() {
  std::fprintf(stderr,
               "usage: pimbolo [--headless] [--size WxH] [--script FILE] [--resources DIR]\n"
               "               [--documents DIR] [--settings FILE] [--profile NAME]\n"
               "               [--open-url URL] [--push JSON] [--developer]\n"
               "               [--monkey SEED EVENTS]\n");
}

}  // namespace

int main(int argc, char** argv) {
  app::HostOptions opts;
  engine::LaunchArgs launch;
  std::string script;
  bool developer = false;
  std::optional<engine::MonkeyOptions> monkey;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") {
      opts.headless = true;
    } else if (a == "--size") {
      if (!parseSize(value(), opts.width, opts.height)) {
        std::fprintf(stderr, "--size takes WIDTHxHEIGHT in pixels, each from 1 to %d\n", kMaxWindowSide);
        return 2;
      }
    } else if (a == "--script") {
      script = value();
    } else if (a == "--resources") {
      opts.packs.push_back(value());
    } else if (a == "--documents") {
      opts.documentsDir = value();
    } else if (a == "--settings") {
      opts.settingsFile = value();
    } else if (a == "--profile") {
      opts.profile = value();
    } else if (a == "--open-url") {
      launch.url = value();
    } else if (a == "--push") {
      auto data = engine::parseJson(value());
      if (!data || !data->is_object()) {
        std::fprintf(stderr, "--push takes the push notification's data as a JSON object\n");
        return 2;
      }
      engine::NotificationEvent push;
      push.kind = engine::NotificationEvent::Kind::Push;
      push.applicationState = "inactive";
      push.custom = *data;
      launch.notification = push;
    } else if (a == "--monkey") {
      engine::MonkeyOptions m;
      const std::string seed = value();
      const std::string events = value();
      if (!app::parseMonkeyArgs(seed, events, m)) {
        std::fprintf(stderr, "--monkey takes a SEED and a number of EVENTS\n");
        return 2;
      }
      monkey = m;
      opts.headless = true;
    } else if (a == "--developer") {
      developer = true;
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      usage();
      return 2;
    }
  }
  if (opts.headless && script.empty() && !monkey) {
    std::fprintf(stderr, "headless without a script: nothing to do\n");
    return 0;
  }

  // Declared in this order so that the app goes first, then the platform and the engine.
  app::Host host(opts);
  engine::Engine& e = host.engine;
  engine::Platform& platform = host.platform;
  engine::SystemEvents& events = platform.systemEvents();
  engine::Subscription systemHook =
      e.addSystemEventHook([&events](const std::string& name) { events.emit(name); });
  engine::Subscription windowHook =
      e.addSdlEventHook([&events](const SDL_Event& ev) { events.handleSdlEvent(ev); });
  if (auto* native = dynamic_cast<engine::RecordingNativeServices*>(&platform.native())) {
    native->setLaunchArgs(launch);
    native->onExit = [&e] { e.requestQuit(); };
  }
  // Native alerts are drawn in the app, above every screen.
  engine::InAppAlertPresenter alerts(e);
  if (auto* desktop = platform.desktopNative()) desktop->setAlertPresenter(&alerts);

  // The analytics relay outlives a soft restart, which builds a new App on the same Kept.
  app::Kept kept;
  app::App pimbolo(e, platform, kept);
  // The platform's start event comes once the start-up sequence has run.
  events.emit(engine::SystemEventType::Start);

  // For developers only: the memory overlay, and the developer module's routines on script lines.
  std::unique_ptr<app::DeveloperModule> devModule;
  std::shared_ptr<app::MemoryOverlay> memoryOverlay;
  if (developer) {
    devModule = std::make_unique<app::DeveloperModule>(
        e, [&kept](const std::string& message, const std::string& trace) {
          kept.errorController.sendReport(message, trace);
        });
    memoryOverlay = app::startMemoryAnalytics(e);
  }

  if (!script.empty() || monkey) {
    engine::HeadlessDriver driver(e, std::cout);
    engine::HeadlessDriver::stopOnSignals();
    // raise MESSAGE: an unhandled error with that message, from inside a timer callback.
    driver.addCommand("raise", [&e](const std::vector<std::string>& words) -> std::string {
      if (words.empty()) return "raise takes a MESSAGE";
      std::string message;
      for (const auto& w : words) message += (message.empty() ? "" : " ") + w;
      e.runtime().performWithDelay(0, [message] { throw std::runtime_error(message); });
      e.runtime().advance(1000 / engine::kFramesPerSecond + 1);
      return "";
    });
    if (devModule) {
      driver.addCommand("dev", [&devModule, &e](const std::vector<std::string>& words) -> std::string {
        if (words.size() != 1) return "dev takes a ROUTINE";
        std::string err = devModule->run(words[0]);
        e.runtime().advance(1000 / engine::kFramesPerSecond + 1);
        return err;
      });
    }
    if (monkey) return app::runMonkey(e, platform, driver, *monkey);
    return driver.runFile(script);
  }
  return e.run();
}
