#pragma once
// `soundController`: the app's fixed audio channels and the user's switches. This holds the
// music channel and the volumes that start-up and navigation set.

#include <string>

#include "engine/audio/Audio.hpp"

namespace app {

struct Services;

class SoundController {
 public:
  enum Channel { kBackground = 1, kNormal = 2, kWord = 3, kSfx = 4, kYay = 5, kStory = 6, kLooped = 7 };
  static constexpr const char* kBackgroundMusic = "assets/sounds/background.mp3";

  // Reads the user's switches from the services' key-value store (switches off until it exists).
  SoundController(engine::Audio& audio, const Services& services) : audio_(audio), s_(services) {}

  // Plays the music looping for ever; a play while it already runs leaves it running.
  void playBgMusic();
  void stopBgMusic() { audio_.stop(kBackground); }

  // Stop the channel, then play the key's sound on it (a key without a sound plays nothing).
  void playSFX(const std::string& key);
  void playInstruction(const std::string& key, engine::SoundCallback onComplete = {});

  void set_Master_Volume(float v) { audio_.setMasterVolume(v); }
  void set_Sfx_Volume(float v);
  // Records the music level (0 when not given) and applies it unless music is switched off.
  void set_Bg_Volume(float v = 0);
  void reset_Bg_Volume();
  void reset_Sfx_Volume();
  void setVolumeAsUserPreference();

  float bgVolumeValue() const { return bgVolumeValue_; }
  engine::Audio& audio() { return audio_; }

 private:
  engine::Audio& audio_;
  bool switchedOff(const char* key) const;
  const Services& s_;
  float bgVolumeValue_ = 0.5f;
};

}  // namespace app
