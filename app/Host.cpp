/*
 * Derives everything the three members of Host are built from out of one HostOptions: folders for
 * the files, display options for the engine, service options for the platform. An explicit option
 * wins over a folder worked out from the environment, and that environment can itself be replaced
 * by a map. The settings are loaded before any member exists, read for the engine's renderer, then
 * handed over to the platform.
 */
#include "app/Host.hpp"

#include "app/AppSettings.hpp"
#include "app/config.hpp"
#include "app/scene/Splash.hpp"
#include "engine/files/Paths.hpp"
#include "engine/platform/Console.hpp"
#include "engine/settings/Settings.hpp"

namespace app {
namespace fs = std::filesystem;

namespace {

// The optional itself is tested, not its contents, so an empty map still replaces the process
// environment.
engine::EnvLookup environmentOf(const HostOptions& o) {
  return o.environment ? engine::mapEnvironment(*o.environment) : engine::processEnvironment();
}

std::vector<fs::path> resourceDirs(const HostOptions& o) {
  std::vector<fs::path> dirs = o.packs;
  for (auto& d : builtInResourceDirs()) dirs.push_back(std::move(d));
  return dirs;
}

// An explicit folder is used exactly as given; the app's folder name is passed on only for the
// derived one. Unset variables reach the derivation as empty strings.
fs::path documentsDir(const HostOptions& o) {
  if (!o.documentsDir.empty()) return o.documentsDir;
  auto env = environmentOf(o);
  return engine::userDataFolder(env("XDG_DATA_HOME").value_or(""), env("HOME").value_or(""),
                                config::kAppFolder);
}

engine::EngineOptions engineOptions(const HostOptions& o, const engine::Settings& settings) {
  engine::EngineOptions e;
  const std::string renderer = settings.string(engine::setting::kRenderer);
  // Text that does not parse leaves the renderer field at its default and costs one console line;
  // start-up goes on.
  if (auto choice = engine::parseRendererChoice(renderer))
    e.renderer = *choice;
  else
    engine::consoleLine("settings: renderer is none of auto, software, gpu; using auto");
  e.headless = o.headless;
  e.headlessGpu = o.headlessGpu;
  e.width = o.width;
  e.height = o.height;
  e.title = config::kAppName;
  // Headless runs get no compose cache folder, so they leave the field untouched.
  if (!o.headless) {
    auto env = environmentOf(o);
    fs::path cache = engine::userCacheFolder(env("XDG_CACHE_HOME").value_or(""), env("HOME").value_or(""),
                                             config::kAppFolder);
    // Without this test an empty path joined with "compose" would become a relative folder in the
    // working directory.
    if (!cache.empty()) e.composeCache = cache / "compose";
  }
  return e;
}

fs::path settingsFile(const HostOptions& o) {
  if (!o.settingsFile.empty()) return o.settingsFile;
  auto env = environmentOf(o);
  return engine::userConfigFolder(env("XDG_CONFIG_HOME").value_or(""), env("HOME").value_or(""),
                                  config::kAppFolder) /
         config::kSettingsFileName;
}

engine::Settings loadSettings(const HostOptions& o) {
  if (!o.settingsFile.empty()) {
    // The error_code overload keeps a failed check from throwing; it then counts as a missing
    // file. Only a file named in the options is reported, and loading proceeds either way.
    std::error_code ec;
    if (!fs::exists(o.settingsFile, ec))
      engine::consoleLine("settings: " + o.settingsFile.string() + " does not exist; using defaults");
  }
  return engine::Settings::load(settingsFile(o), settingsSchema(), environmentOf(o));
}

engine::PlatformOptions platformOptions(const HostOptions& o, engine::Settings settings) {
  engine::PlatformOptions p;
  // The same function names the file for loading and here, so both refer to one path.
  p.settingsFile = settingsFile(o);
  p.loaded = std::move(settings);
  p.settings = settingsSchema();
  p.profile = o.profile;
  p.headless = o.headless;
  p.recording = o.recording;
  p.environment = o.environment;
  return p;
}

}  // namespace

std::vector<fs::path> builtInResourceDirs() {
  return {PIMBOLO_GENERATED_RESOURCES, PIMBOLO_SOURCE_RESOURCES};
}

Host::Host(const HostOptions& options) : Host(options, loadSettings(options)) {}

// Members initialise in their declared order: files, engine, platform. That is why engineOptions
// can still read the settings before platformOptions moves them away.
Host::Host(const HostOptions& options, engine::Settings settings)
    : files(resourceDirs(options), documentsDir(options)),
      engine(engineOptions(options, settings), files),
      platform(engine.runtime(), files, platformOptions(options, std::move(settings))) {
  if (auto* desktop = platform.desktopNative())
    desktop->setStorePage(platform.settings().string(setting::kStorePageUrlGoogle));
  // The window shows the splash's first frame before the app's start-up runs on this host.
  Splash::drawFirstFrame(engine);
}

}  // namespace app
