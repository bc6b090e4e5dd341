#pragma once
// One of each non-display platform service, built from the command line's choices, on the Files
// that start-up built (and gave the engine too). The Platform must be destroyed before the
// Runtime and the Files it was given: its destructor stops the HTTP workers and waits for zip
// extractions, so nothing is posted to a loop that is gone.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/device/DeviceProfile.hpp"
#include "engine/files/Files.hpp"
#include "engine/files/Zip.hpp"
#include "engine/native/DesktopNative.hpp"
#include "engine/native/NativeServices.hpp"
#include "engine/native/SystemEvents.hpp"
#include "engine/net/Http.hpp"
#include "engine/settings/Settings.hpp"

namespace engine {

class Runtime;

struct PlatformOptions {
  fs::path settingsFile;    // the settings file; empty: defaults and the environment only
  SettingsSchema settings;  // the app's own keys and its environment prefix
  std::string profile;      // --profile; empty: the setting device_profile, or "desktop"
  bool headless = false;    // silent audio, no clipboard or screen saver control
  bool recording = false;   // recording audio, native services and HTTP view (tests)
  // Instead of the process environment (tests).
  std::optional<std::map<std::string, std::string>> environment;
  // Settings already read from settingsFile and the environment (the host reads them before
  // the window opens); when set the file is not read again.
  std::optional<Settings> loaded;
};

class Platform {
 public:
  Platform(Runtime& rt, Files& files, PlatformOptions options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  const PlatformOptions& options() const { return options_; }
  Settings& settings() { return settings_; }
  Files& files() { return files_; }
  ZipExtractor& zip() { return *zip_; }
  HttpClient& http() { return recordingHttp_ ? static_cast<HttpClient&>(*recordingHttp_) : *curl_; }
  CurlHttpClient& curl() { return *curl_; }
  Reachability& reachability() { return *reachability_; }
  Audio& audio() { return *audio_; }
  NativeServices& native() { return *native_; }
  SystemEvents& systemEvents() { return *systemEvents_; }
  const DeviceInfo& device() const { return device_; }

  // The recording views; null unless options.recording.
  RecordingHttpClient* recordingHttp() { return recordingHttp_.get(); }
  RecordingAudio* recordingAudio() { return dynamic_cast<RecordingAudio*>(audio_.get()); }
  RecordingNativeServices* recordingNative() { return dynamic_cast<RecordingNativeServices*>(native_.get()); }
  // The desktop backend (for installing the alert presenter); null when recording.
  DesktopNativeServices* desktopNative() { return dynamic_cast<DesktopNativeServices*>(native_.get()); }

  // Stops network work now (also done by the destructor).
  void shutdown();

 private:
  std::string stableDeviceId();

  Runtime& rt_;
  PlatformOptions options_;
  Settings settings_;
  Files& files_;
  std::unique_ptr<ZipExtractor> zip_;
  std::unique_ptr<CurlHttpClient> curl_;
  std::unique_ptr<RecordingHttpClient> recordingHttp_;
  std::unique_ptr<Reachability> reachability_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<NativeServices> native_;
  std::unique_ptr<SystemEvents> systemEvents_;
  DeviceInfo device_;
};

}  // namespace engine
