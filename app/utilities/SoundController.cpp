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
