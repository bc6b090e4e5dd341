#pragma once
// Audio channels. Channels are numbered from 1 to kChannels; each plays one sound at a time and
// has its own volume, and a master volume scales them all. A play on a busy channel cuts the
// sound there. Every play ends in exactly one completion, delivered on the main loop:
// completed is true when the sound ended by itself, false when it was stopped or cut.
// A missing or undecodable file plays nothing and completes at once with completed true, so a
// flow that waits for a spoken instruction never stalls; it is reported once on the console.
//
// Backends: MixerAudio (SDL2_mixer; falls back to silence when no device opens), NullAudio
// (silent; finite sounds end at once) and RecordingAudio (tests read what played and end
// sounds by hand).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/files/Files.hpp"

namespace engine {

class Runtime;

struct SoundCompletion {
  int channel = 0;
  bool completed = false;
  std::string name;  // the sound's name as loaded
};
using SoundCallback = std::function<void(const SoundCompletion&)>;

// A loaded sound: its name and where its file is; path is empty when the file is missing.
struct Sound {
  std::string name;
  std::optional<fs::path> path;
  bool missing() const { return !path.has_value(); }
};

class Audio {
 public:
  static constexpr int kChannels = 16;

  Audio(Runtime& rt, Files& files);
  virtual ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Finds the file (the resource search, or the documents folder). Nothing is decoded or kept
  // here: every play reads its file anew.
  Sound loadSound(const std::string& rel, Folder folder = Folder::Resource);

  // loops: 0 plays once, n plays n + 1 times, -1 for ever.
  void play(int channel, const Sound& sound, int loops = 0, SoundCallback onComplete = {});
  void stop(int channel);
  void stopAll();
  bool isPlaying(int channel) const;

  // Volumes from 0 to 1 (clamped); channels start at 1.
  void setVolume(int channel, float volume);
  float volume(int channel) const;
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }

  // Whether the app's sound mixes with other apps' audio; the desktop always mixes.
  void setMixWithOthers(bool mix) { mixWithOthers_ = mix; }
  bool mixWithOthers() const { return mixWithOthers_; }

 protected:
  // Starts the sound on the channel; false (with a reason) when it cannot be decoded.
  virtual bool startVoice(int channel, const Sound& sound, int loops, float effectiveVolume,
                          std::string& reason) = 0;
  virtual void haltVoice(int channel) = 0;
  virtual void applyVolume(int channel, float effectiveVolume) = 0;

  // The backend reports, on the main loop, that the voice it started on channel has ended.
  void voiceEnded(int channel);
  // Identifies the play now on the channel (set before startVoice runs); 0 when idle.
  uint64_t currentPlay(int channel) const {
    return valid(channel) && slots_[channel].active ? slots_[channel].id : 0;
  }
  // Ends the current play on the next loop turn unless another play has replaced it.
  void endSoon(int channel);
  std::weak_ptr<bool> aliveToken() const { return alive_; }
  float effectiveVolume(int channel) const;
  Runtime& runtime() { return rt_; }
  // Stops every channel without running the backend (for backend destructors).
  void releaseChannels();

 private:
  struct Slot {
    bool active = false;
    uint64_t id = 0;
    std::string name;
    SoundCallback onComplete;
    float volume = 1.0f;
  };
  static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
  void finish(int channel, bool completed);
  void deliver(SoundCallback cb, SoundCompletion c);

  Runtime& rt_;
  Files& files_;
  std::array<Slot, kChannels + 1> slots_{};
  float master_ = 1.0f;
  uint64_t nextId_ = 1;
  bool mixWithOthers_ = true;
  std::set<std::string> reported_;
  std::shared_ptr<bool> alive_;
};

class NullAudio : public Audio {
 public:
  using Audio::Audio;
  ~NullAudio() override { releaseChannels(); }

 protected:
  bool startVoice(int channel, const Sound&, int loops, float, std::string&) override;
  void haltVoice(int) override {}
  void applyVolume(int, float) override {}
};

class RecordingAudio : public Audio {
 public:
  struct Play {
    int channel;
    std::string name;
    int loops;
    float channelVolume;  // the channel's volume when it started
    float masterVolume;
  };
  using Audio::Audio;
  ~RecordingAudio() override { releaseChannels(); }

  const std::vector<Play>& plays() const { return plays_; }
  void clear() { plays_.clear(); }
  // Ends the channel's sound as if it had played to its end (completed true).
  bool finish(int channel);
  // Names in this set fail to decode.
  std::set<std::string> undecodable;

 protected:
  bool startVoice(int channel, const Sound& sound, int loops, float, std::string& reason) override;
  void haltVoice(int) override {}
  void applyVolume(int, float) override {}

 private:
  std::vector<Play> plays_;
};

// SDL2_mixer. The device opens at the first play; when none can be opened (a machine without
// sound, a headless run) it says so once and stays silent, with finite sounds ending at once.
class MixerAudio : public Audio {
 public:
  MixerAudio(Runtime& rt, Files& files);
  ~MixerAudio() override;
  bool deviceOpen() const { return open_; }

 protected:
  bool startVoice(int channel, const Sound& sound, int loops, float effectiveVolume,
                  std::string& reason) override;
  void haltVoice(int channel) override;
  void applyVolume(int channel, float effectiveVolume) override;

 private:
  bool ensureOpen();
  void onChannelFinished(int channel);
  friend void mixerChannelFinished(int);

  bool tried_ = false;
  bool open_ = false;
  bool sdlInited_ = false;
  std::array<void*, kChannels + 1> chunks_{};  // Mix_Chunk*, freed once the channel is idle
  std::shared_ptr<MixerAudio*> self_;
};

}  // namespace engine
