/*
 * Keeps the table of fuzz targets and one headless host, built on first use and shared by the
 * whole process. A target calls reset(), writes its input into the documents or resource folder,
 * and then runs a reader or runApp() on that host. reset() clears just the two folders; the engine
 * and its runtime carry over from one input to the next.
 */
#include <cstdlib>
#include <fstream>
#include <map>

#include "Fuzz.hpp"
#include "app/App.hpp"
#include "app/Host.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"

namespace fs = std::filesystem;

namespace fuzz {

// A local static is built on first use, so registerTarget() works from static initializers in
// other files, whatever their order.
std::map<std::string, Body>& targets() {
  static std::map<std::string, Body> t;
  return t;
}

void registerTarget(const char* name, Body body) {
  targets()[name] = body;
}

World& World::get() {
  static World w;
  return w;
}

World::World() {
  std::string pattern = (fs::temp_directory_path() / "pimbolo-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  root_ = pattern;
  docs_ = root_ / "documents";
  overlay_ = root_ / "resources";
  fs::create_directories(docs_);
  fs::create_directories(overlay_);
  app::HostOptions o;
  o.headless = true;
  o.packs = {overlay_};
  o.documentsDir = docs_;
  o.settingsFile = root_ / "settings.json";
  o.profile = "desktop";
  o.recording = true;
  o.environment = std::map<std::string, std::string>{};
  host_ = std::make_unique<app::Host>(o);
  // The folder goes with the process.
  static fs::path removeAtExit = root_;
  // std::atexit takes a plain function pointer, so the lambda cannot capture and reads the path
  // from a static.
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(removeAtExit, ec);
  });
}

engine::Engine& World::engine() {
  return host_->engine;
}
engine::Platform& World::platform() {
  return host_->platform;
}

void World::reset() {
  std::error_code ec;
  for (const fs::path& dir : {docs_, overlay_}) {
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
  }
}

namespace {
void write(const fs::path& p, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream(p, std::ios::binary) << bytes;
}
}  // namespace

void World::writeDocument(const std::string& name, const std::string& bytes) {
  write(docs_ / name, bytes);
}
void World::writeResource(const std::string& name, const std::string& bytes) {
  write(overlay_ / name, bytes);
}

void World::runApp(const engine::LaunchArgs& launch, int64_t ms) {
  platform().recordingNative()->setLaunchArgs(launch);
  {
    app::Kept kept;
    app::App a(engine(), platform(), kept);
    platform().systemEvents().emit(engine::SystemEventType::Start);
    engine().runtime().advance(ms);
  }
  // The app is destroyed by now but the runtime is shared, so leftover timers and transitions
  // would otherwise run during the next input.
  engine().runtime().cancelAllTimers();
  engine().runtime().cancelAllTransitions();
  engine().runtime().advance(100);
}

}  // namespace fuzz
