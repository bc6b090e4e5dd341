/*
 * Plays the app's sounds on fixed channels and sets the channels' volumes from the user's
 * switches. Plays by key all go through playKey, which looks the file up in the key table; music
 * and narration bypass the table because they already have a file. The switches are read when a
 * volume is applied, not when a sound starts, so a changed switch takes effect at the next reset
 * or setVolumeAsUserPreference.
 */
#include "app/utilities/SoundController.hpp"

#include "app/Services.hpp"
#include "app/game/AppData.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

// The key table is read once, here. The audio and services are kept by reference and must outlive
// the controller.
SoundController::SoundController(engine::Audio& audio, const Services& services)
    : audio_(audio), s_(services), keys_(SoundLoader::load(services.platform.files())) {}

// The flags mean "off", so a store that does not exist yet counts as sound on.
bool SoundController::switchedOff(const char* key) const {
  return s_.appData && s_.appData->flag(key);
}

void SoundController::playBgMusic() {
  if (audio_.isPlaying(kBackground)) return;
  audio_.play(kBackground, audio_.loadSound(kBackgroundMusic), -1);
}

void SoundController::playKey(int channel, const std::string& key, int loops,
                              engine::SoundCallback onComplete) {
  // The stop comes before the lookup, so even an unknown key silences what the channel was
  // playing.
  audio_.stop(channel);
  auto path = keys_.path(key);
  if (path) {
    audio_.play(channel, audio_.loadSound(*path), loops, std::move(onComplete));
    return;
  }
  // Nothing to play: the completion still comes, on the loop like any other.
  if (onComplete) {
    engine::Runtime* rt = &s_.engine.runtime();
    // Posted rather than called here, so the caller finishes its own work before its callback
    // runs. The closure holds the runtime and copies of the values, not the controller.
    rt->post([rt, cb = std::move(onComplete), channel, key] {
      rt->guard([&] { cb(engine::SoundCompletion{channel, true, key}); }, "audio completion");
    });
  }
}

void SoundController::playSFX(const std::string& key) {
  playKey(kSfx, key, 0, {});
}

void SoundController::playYay() {
  playKey(kYay, kCheer, 0, {});
}

void SoundController::playLoopedSfx(const std::string& key, engine::SoundCallback onComplete, int loops) {
  playKey(kLooped, key, loops, std::move(onComplete));
}

void SoundController::playInstruction(const std::string& key, engine::SoundCallback onComplete) {
  playKey(kNormal, key, 0, std::move(onComplete));
}

void SoundController::playWord(const std::string& key) {
  playKey(kWord, key, 0, {});
}

void SoundController::playStory(const std::string& fileName, engine::SoundCallback onComplete) {
  audio_.stop(kStory);
  audio_.play(kStory, audio_.loadSound(fileName, engine::Folder::Documents), 0, std::move(onComplete));
}

void SoundController::set_Sfx_Volume(float v) {
  audio_.setVolume(kSfx, v);
  audio_.setVolume(kYay, v);
}

void SoundController::set_Bg_Volume(float v) {
  // Recorded even while music is off: after set_Bg_Volume(0.2) the channel stays as it was, and
  // reset_Bg_Volume brings in 0.2 once the switch is on again.
  bgVolumeValue_ = v;
  if (!switchedOff("bg_sound_off")) audio_.setVolume(kBackground, v);
}

void SoundController::reset_Bg_Volume() {
  audio_.setVolume(kBackground, switchedOff("bg_sound_off") ? 0.0f : bgVolumeValue_);
}

void SoundController::reset_Sfx_Volume() {
  // Effects have no remembered level, unlike music: after set_Sfx_Volume(0.3) a reset gives 1, or
  // 0 when sounds are off.
  set_Sfx_Volume(switchedOff("sfx_sound_off") ? 0.0f : 1.0f);
}

void SoundController::setVolumeAsUserPreference() {
  reset_Bg_Volume();
  reset_Sfx_Volume();
}

}  // namespace app
