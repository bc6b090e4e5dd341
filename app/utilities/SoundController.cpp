#include "app/utilities/SoundController.hpp"

#include "app/Services.hpp"

namespace app {

bool SoundController::switchedOff(const char* key) const {
  return s_.appData && s_.appData->flag(key);
}

void SoundController::playBgMusic() {
  if (audio_.isPlaying(kBackground)) return;
  audio_.play(kBackground, audio_.loadSound(kBackgroundMusic), -1);
}

namespace {
// The keys played so far; the full key table replaces this.
const char* soundPath(const std::string& key) {
  if (key == "pimbolo_quillet") return "assets/sounds/pimbolo_quillet.mp3";
  if (key == "lets_play_and_learn") return "assets/sounds/lets_play_and_learn.mp3";
  if (key == "eye_blink") return "assets/sounds/effect/eye_blink.mp3";
  return nullptr;
}
}  // namespace

void SoundController::playSFX(const std::string& key) {
  audio_.stop(kSfx);
  if (const char* path = soundPath(key)) audio_.play(kSfx, audio_.loadSound(path));
}

void SoundController::playInstruction(const std::string& key, engine::SoundCallback onComplete) {
  audio_.stop(kNormal);
  if (const char* path = soundPath(key))
    audio_.play(kNormal, audio_.loadSound(path), 0, std::move(onComplete));
}

void SoundController::set_Sfx_Volume(float v) {
  audio_.setVolume(kSfx, v);
  audio_.setVolume(kYay, v);
}

void SoundController::set_Bg_Volume(float v) {
  bgVolumeValue_ = v;
  if (!switchedOff("bg_sound_off")) audio_.setVolume(kBackground, v);
}

void SoundController::reset_Bg_Volume() {
  audio_.setVolume(kBackground, switchedOff("bg_sound_off") ? 0.0f : bgVolumeValue_);
}

void SoundController::reset_Sfx_Volume() {
  set_Sfx_Volume(switchedOff("sfx_sound_off") ? 0.0f : 1.0f);
}

void SoundController::setVolumeAsUserPreference() {
  reset_Bg_Volume();
  reset_Sfx_Volume();
}

}  // namespace app
