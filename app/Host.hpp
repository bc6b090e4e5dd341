#pragma once
// What the app runs on, built the same way by main and by the tests: one Files (the resource
// folders and the documents folder), then the engine (display) and the platform (services) on
// that same Files, so pictures, fonts, sounds and the app's own files all see the same folders.
// The app's own knowledge (its name, its folder names, its settings) goes in here, not in the
// engine.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/files/Files.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

// The build tree's generated resources, then the committed ones.
std::vector<std::filesystem::path> builtInResourceDirs();

struct HostOptions {
  bool headless = false;
  bool headlessGpu = false;                  // headless drawing on the GPU path (benchmarks)
  int width = 1136, height = 640;            // --size, in pixels
  std::vector<std::filesystem::path> packs;  // --resources, searched before the built-in folders
  std::filesystem::path documentsDir;        // --documents; empty: the user's data folder
  std::filesystem::path settingsFile;        // --settings; empty: the user's config file
  std::string profile;                       // --profile
  bool recording = false;                    // recording platform backends (tests)
  // Instead of the process environment (tests).
  std::optional<std::map<std::string, std::string>> environment;
};

class Host {
 public:
  explicit Host(const HostOptions& options);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Destroyed in reverse order: the platform first (it stops the work that posts to the engine's
  // loop), then the engine, then the files they share.
  engine::Files files;
  engine::Engine engine;
  engine::Platform platform;

 private:
  // The settings are read once, before the window opens (they choose its renderer).
  Host(const HostOptions& options, engine::Settings settings);
};

}  // namespace app
