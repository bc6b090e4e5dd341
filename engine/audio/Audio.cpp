/*
 * Keeps the bookkeeping of the channels while the backend's virtual methods make the actual sound.
 * play() fills a slot and then calls startVoice(); the sound's end comes back through
 * voiceEnded(), while stop() and a cutting play() end it from this side. These paths meet in
 * finish(), which empties the slot and posts the completion to the runtime's queue, so a callback
 * runs after the call that caused it has returned.
 */
#include "engine/audio/Audio.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Console.hpp"

namespace engine {

Audio::Audio(Runtime& rt, Files& files) : rt_(rt), files_(files), alive_(std::make_shared<bool>(true)) {}

Audio::~Audio() = default;

// Drops the callbacks undelivered; the volumes stay as they are.
void Audio::releaseChannels() {
  for (auto& s : slots_) {
    s.active = false;
    s.id = 0;
    s.onComplete = nullptr;
  }
}

Sound Audio::loadSound(const std::string& rel, Folder folder) {
  Sound s;
  s.name = rel;
  auto p = files_.path(rel, folder);
  std::error_code ec;
  if (p && fs::is_regular_file(*p, ec)) s.path = *p;
  return s;
}

void Audio::deliver(SoundCallback cb, SoundCompletion c) {
  if (!cb) return;
  Runtime* rt = &rt_;
  // Captures the runtime, not this object, so a completion already queued still runs after the
  // Audio is gone.
  rt_.post([rt, cb = std::move(cb), c = std::move(c)] { rt->guard([&] { cb(c); }, "audio completion"); });
}

void Audio::finish(int channel, bool completed) {
  Slot& s = slots_[channel];
  // An idle slot has had its completion, so a late or repeated end report does nothing.
  if (!s.active) return;
  SoundCallback cb = std::move(s.onComplete);
  std::string name = std::move(s.name);
  s.active = false;
  s.onComplete = nullptr;
  s.id = 0;
  deliver(std::move(cb), SoundCompletion{channel, completed, std::move(name)});
}

void Audio::play(int channel, const Sound& sound, int loops, SoundCallback onComplete) {
  if (!valid(channel)) {
    consoleLine("audio: no channel " + std::to_string(channel));
    deliver(std::move(onComplete), SoundCompletion{channel, true, sound.name});
    return;
  }
  // finish() comes before haltVoice(), so the slot is already idle if halting makes the backend
  // report an end.
  if (slots_[channel].active) {
    finish(channel, false);
    haltVoice(channel);
  }
  if (sound.missing()) {
    files_.reportMissing(sound.name);
    deliver(std::move(onComplete), SoundCompletion{channel, true, sound.name});
    return;
  }
  // The slot is filled before startVoice() because endSoon() reads the id from it.
  Slot& s = slots_[channel];
  s.active = true;
  s.id = nextId_++;
  s.name = sound.name;
  s.onComplete = std::move(onComplete);
  std::string reason;
  if (!startVoice(channel, sound, loops < 0 ? -1 : loops, effectiveVolume(channel), reason)) {
    if (reported_.insert(sound.name).second) consoleLine("audio: cannot play " + sound.name + ": " + reason);
    finish(channel, true);
  }
}

void Audio::stop(int channel) {
  if (!valid(channel) || !slots_[channel].active) return;
  finish(channel, false);
  haltVoice(channel);
}

void Audio::stopAll() {
  for (int c = 1; c <= kChannels; ++c) stop(c);
}

bool Audio::isPlaying(int channel) const {
  return valid(channel) && slots_[channel].active;
}

void Audio::voiceEnded(int channel) {
  if (valid(channel)) finish(channel, true);
}

void Audio::endSoon(int channel) {
  uint64_t id = currentPlay(channel);
  std::weak_ptr<bool> alive = alive_;
  rt_.post([this, alive, channel, id] {
    // If play 5 asked for this and play 6 now holds the channel, the ids differ and play 6 goes
    // on.
    if (alive.lock() && currentPlay(channel) == id) voiceEnded(channel);
  });
}

float Audio::effectiveVolume(int channel) const {
  // A channel at 0.5 under a master of 0.5 sounds at 0.25.
  return valid(channel) ? slots_[channel].volume * master_ : 0.0f;
}

void Audio::setVolume(int channel, float volume) {
  if (!valid(channel)) return;
  slots_[channel].volume = std::clamp(volume, 0.0f, 1.0f);
  applyVolume(channel, effectiveVolume(channel));
}

float Audio::volume(int channel) const {
  return valid(channel) ? slots_[channel].volume : 0.0f;
}

void Audio::setMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  for (int c = 1; c <= kChannels; ++c) applyVolume(c, effectiveVolume(c));
}

bool NullAudio::startVoice(int channel, const Sound&, int loops, float, std::string&) {
  if (loops >= 0) endSoon(channel);
  return true;
}

bool RecordingAudio::startVoice(int channel, const Sound& sound, int loops, float, std::string& reason) {
  if (undecodable.count(sound.name)) {
    reason = "not a sound file";
    return false;
  }
  plays_.push_back({channel, sound.name, loops, volume(channel), masterVolume()});
  return true;
}

bool RecordingAudio::finish(int channel) {
  if (!isPlaying(channel)) return false;
  voiceEnded(channel);
  return true;
}

}  // namespace engine
