#pragma once
// `soundController`: every sound of the app, on seven fixed channels, one per kind of sound, so
// that a new sound of a kind cuts the previous one of that kind and never another kind. Short
// sounds are named by keys (utilities.SoundLoader), story narration by a file of the documents
// folder, and the music is one fixed file. The user's two switches in the key-value store act
// only through channel volumes: "Music" silences the music channel, "Sounds" the effect and
// cheer channels; instructions, words, narration and tool sounds are always heard.
//
// Completions arrive on the main loop with `completed` true when the sound played to its end
// and false when it was stopped or cut by the next play on its channel. A key without a sound
// plays nothing and completes at once (completed true), so a flow waiting on it goes on.

#include <string>

#include "app/utilities/SoundLoader.hpp"
#include "engine/audio/Audio.hpp"

namespace app {

struct Services;

class SoundController {
 public:
  enum Channel { kBackground = 1, kNormal = 2, kWord = 3, kSfx = 4, kYay = 5, kStory = 6, kLooped = 7 };
  static constexpr const char* kBackgroundMusic = "assets/sounds/background.mp3";
  static constexpr const char* kCheer = "zova_yay";

  // Loads the key table; reads the user's switches from the services' key-value store (both
  // off until the store exists).
  SoundController(engine::Audio& audio, const Services& services);

  // Plays the music looping for ever; a play while it already runs leaves it running.
  void playBgMusic();
  void stopBgMusic() { audio_.stop(kBackground); }

  // Each play stops its channel first, then plays the key's file there.
  void playSFX(const std::string& key);
  void stopSfx() { audio_.stop(kSfx); }
  void playYay();
  void stopYay() { audio_.stop(kYay); }
  // loops: 0 plays once, -1 for ever.
  void playLoopedSfx(const std::string& key, engine::SoundCallback onComplete = {}, int loops = 0);
  void stopLoopedSfx() { audio_.stop(kLooped); }
  void playInstruction(const std::string& key, engine::SoundCallback onComplete = {});
  void stopInstruction() { audio_.stop(kNormal); }
  void playWord(const std::string& key);
  void stopWord() { audio_.stop(kWord); }
  // A file of the documents folder; a name that leaves the folder plays nothing.
  void playStory(const std::string& fileName, engine::SoundCallback onComplete = {});
  void stopStory() { audio_.stop(kStory); }

  void set_Master_Volume(float v) { audio_.setMasterVolume(v); }
  // Channels 4 and 5.
  void set_Sfx_Volume(float v);
  // Records the music level (0 when not given) and applies it unless music is switched off.
  void set_Bg_Volume(float v = 0);
  void reset_Bg_Volume();
  void reset_Sfx_Volume();
  void setVolumeAsUserPreference();

  float bgVolumeValue() const { return bgVolumeValue_; }
  const SoundLoader& keys() const { return keys_; }
  engine::Audio& audio() { return audio_; }

 private:
  void playKey(int channel, const std::string& key, int loops, engine::SoundCallback onComplete);
  bool switchedOff(const char* key) const;
  engine::Audio& audio_;
  const Services& s_;
  SoundLoader keys_;
  float bgVolumeValue_ = 0.5f;
};

}  // namespace app
