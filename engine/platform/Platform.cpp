/*
 * Builds the services in dependency order: settings first, since the HTTP timeout and the device
 * profile come from them, then the HTTP client, which the recording view and reachability refer
 * to. The recording and headless choices pick the implementations behind the audio and native
 * interfaces. Teardown stops HTTP before it releases zip, native and audio.
 */
#include "engine/platform/Platform.hpp"

#include <random>

#include "engine/core/Runtime.hpp"

namespace engine {

Platform::Platform(Runtime& rt, Files& files, PlatformOptions options)
    : rt_(rt), options_(std::move(options)), files_(files) {
  if (options_.loaded) {
    // The settings are moved out, so options().loaded is empty afterwards even when the caller
    // supplied it.
    settings_ = std::move(*options_.loaded);
    options_.loaded.reset();
  } else {
    EnvLookup env = options_.environment ? mapEnvironment(*options_.environment) : processEnvironment();
    settings_ = Settings::load(options_.settingsFile, options_.settings, env);
  }

  // Writes that a kill cut short left their temporary files; nothing else removes them.
  files_.sweepStaleTemporaries();
  zip_ = std::make_unique<ZipExtractor>(rt_);
  curl_ = std::make_unique<CurlHttpClient>(rt_, settings_.integer(setting::kHttpTimeoutMs));
  if (options_.recording) recordingHttp_ = std::make_unique<RecordingHttpClient>(*curl_);
  reachability_ = std::make_unique<Reachability>(*curl_);

  // Recording is tested first: with both flags set, audio is RecordingAudio, not NullAudio.
  if (options_.recording)
    audio_ = std::make_unique<RecordingAudio>(rt_, files_);
  else if (options_.headless)
    audio_ = std::make_unique<NullAudio>(rt_, files_);
  else
    audio_ = std::make_unique<MixerAudio>(rt_, files_);

  if (options_.recording)
    native_ = std::make_unique<RecordingNativeServices>(rt_);
  else
    native_ = std::make_unique<DesktopNativeServices>(rt_, files_, settings_);
  systemEvents_ = std::make_unique<SystemEvents>(rt_);
  device_ = resolveDevice(options_.profile, settings_, stableDeviceId());
}

Platform::~Platform() {
  shutdown();
  zip_.reset();
  native_.reset();
  audio_.reset();
}

void Platform::shutdown() {
  if (curl_) curl_->shutdown();
}

std::string Platform::stableDeviceId() {
  // One random id per installation, kept in the documents folder.
  const std::string name = ".device_id";
  // A stored id of any length but 32 counts as absent and is replaced.
  if (auto text = files_.read(name); text && text->size() == 32) return *text;
  std::random_device rd;
  std::string id;
  static const char* hex = "0123456789abcdef";
  // The low four bits pick each digit: a draw ending in binary 1011 gives index 11, 'b'.
  for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
  files_.write(name, id);
  return id;
}

}  // namespace engine
