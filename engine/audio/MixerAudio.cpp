/*
 * Plays the channels' sounds through SDL_mixer, whose functions are bound at run time on first
 * use. The first startVoice() opens the device through ensureOpen(); each play then loads its file
 * into a chunk that the channel owns until the sound ends, is halted or is replaced. The end of a
 * sound is reported on the audio thread to mixerChannelFinished(), which only posts to the loop,
 * where onChannelFinished() frees the chunk and completes the play. Channels count from 1 here and
 * from 0 in the mixer, hence the channel - 1 in the calls.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <mutex>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SharedLibrary.hpp"
#include "engine/platform/Console.hpp"

namespace engine {

namespace {
// SDL_mixer's functions, from the library opened when the device first opens
// (engine/core/SharedLibrary.hpp): the mixer and its decoders are not loaded before a sound plays.
struct Mixer {
  decltype(&::Mix_Init) init = nullptr;
  decltype(&::Mix_Quit) quit = nullptr;
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_ChannelFinished) channelFinished = nullptr;
  decltype(&::Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
  bool ready = false;
  std::string error;
};

// Only the loop's thread opens the device, so only it gets here first.
const Mixer& mix() {
  static const Mixer api = [] {
    Mixer m;
    SharedLibrary lib("libSDL2_mixer-2.0.so.0");
    // The chain stops at the first name that does not bind, so ready means that every pointer
    // above is set.
    m.ready = lib.bind(m.init, "Mix_Init") && lib.bind(m.quit, "Mix_Quit") &&
              lib.bind(m.openAudio, "Mix_OpenAudio") && lib.bind(m.closeAudio, "Mix_CloseAudio") &&
              lib.bind(m.allocateChannels, "Mix_AllocateChannels") &&
              lib.bind(m.channelFinished, "Mix_ChannelFinished") && lib.bind(m.loadWavRw, "Mix_LoadWAV_RW") &&
              lib.bind(m.freeChunk, "Mix_FreeChunk") &&
              lib.bind(m.playChannelTimed, "Mix_PlayChannelTimed") &&
              lib.bind(m.haltChannel, "Mix_HaltChannel") && lib.bind(m.volume, "Mix_Volume") &&
              lib.bind(m.playing, "Mix_Playing");
    if (!m.ready) m.error = lib.error();
    return m;
  }();
  return api;
}

// SDL_mixer reports the end of a channel through a plain function on its audio thread; this is
// where that function finds its way back to the loop. One mixer per process.
struct FinishedHook {
  // Guards the two fields below, which the loop's thread writes and the audio thread reads.
  std::mutex mutex;
  Runtime* rt = nullptr;
  std::weak_ptr<MixerAudio*> self;
};
FinishedHook& hook() {
  static FinishedHook h;
  return h;
}
}  // namespace

void mixerChannelFinished(int mixChannel) {
  auto& h = hook();
  // Held through the post, so the destructor cannot clear the hook and go on while a report is
  // being handed over.
  std::lock_guard<std::mutex> lock(h.mutex);
  if (!h.rt) return;
  std::weak_ptr<MixerAudio*> self = h.self;
  h.rt->post([self, mixChannel] {
    // The shared pointer lives as long as the mixer, so a report that runs after its destruction
    // finds nothing to lock.
    if (auto s = self.lock()) (*s)->onChannelFinished(mixChannel + 1);
  });
}

MixerAudio::MixerAudio(Runtime& rt, Files& files)
    : Audio(rt, files), self_(std::make_shared<MixerAudio*>(this)) {}

MixerAudio::~MixerAudio() {
  // Empties the slots first, so the halt below completes no play.
  releaseChannels();
  if (open_) {
    const Mixer& m = mix();
    m.channelFinished(nullptr);  // returns once no callback runs
    {
      auto& h = hook();
      std::lock_guard<std::mutex> lock(h.mutex);
      h.rt = nullptr;
      h.self.reset();
    }
    // -1 halts every channel; the chunks are freed only after that, when none of them is being
    // played, and before the device closes.
    m.haltChannel(-1);
    for (auto*& c : chunks_) {
      if (c) m.freeChunk(static_cast<Mix_Chunk*>(c));
      c = nullptr;
    }
    m.closeAudio();
    m.quit();
  }
  if (sdlInited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::ensureOpen() {
  // The device is tried once; after a failure every later play is silent without another attempt
  // or message.
  if (tried_) return open_;
  tried_ = true;
  const Mixer& m = mix();
  if (!m.ready) {
    consoleLine("audio: no sound mixer (" + m.error + "); sounds are silent");
    return false;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      consoleLine(std::string("audio: no sound device (") + SDL_GetError() + "); sounds are silent");
      return false;
    }
    // Remembers that the audio subsystem was started here, so the destructor does not shut down
    // one that was already running.
    sdlInited_ = true;
  }
  m.init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (m.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    consoleLine(std::string("audio: no sound device (") + SDL_GetError() + "); sounds are silent");
    m.quit();
    return false;
  }
  m.allocateChannels(kChannels);
  {
    // The hook is filled before the callback is registered, so the first report already finds the
    // runtime.
    auto& h = hook();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.rt = &runtime();
    h.self = self_;
  }
  m.channelFinished(mixerChannelFinished);
  // Must be set before the loop below: applyVolume() does nothing while open_ is false, which is
  // also why volumes set before the opening are applied now.
  open_ = true;
  for (int c = 1; c <= kChannels; ++c) applyVolume(c, effectiveVolume(c));
  return true;
}

static int mixVolume(float v) {
  // Scales 0..1 to the mixer's 0..128 with rounding: 0.5 gives 64.
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

bool MixerAudio::startVoice(int channel, const Sound& sound, int loops, float effective,
                            std::string& reason) {
  if (!ensureOpen()) {
    if (loops >= 0) endSoon(channel);  // silent: a finite sound ends at once
    return true;
  }
  const Mixer& m = mix();
  // A chunk still held is halted and freed first; overwriting its pointer would leak it.
  if (chunks_[channel]) {
    m.haltChannel(channel - 1);
    m.freeChunk(static_cast<Mix_Chunk*>(chunks_[channel]));
    chunks_[channel] = nullptr;
  }
  // play() has already turned away sounds without a path, so it can be dereferenced. The 1 makes
  // the mixer close the file, also when loading fails.
  Mix_Chunk* chunk = m.loadWavRw(SDL_RWFromFile(sound.path->c_str(), "rb"), 1);
  if (!chunk) {
    reason = SDL_GetError();
    return false;
  }
  chunks_[channel] = chunk;
  // Set before playing, so the sound does not start at the channel's previous volume.
  m.volume(channel - 1, mixVolume(effective));
  // loops has the same meaning in the mixer; the final -1 sets no time limit.
  if (m.playChannelTimed(channel - 1, chunk, loops, -1) < 0) {
    reason = SDL_GetError();
    chunks_[channel] = nullptr;
    m.freeChunk(chunk);
    return false;
  }
  return true;
}

void MixerAudio::haltVoice(int channel) {
  if (!open_) return;
  const Mixer& m = mix();
  m.haltChannel(channel - 1);
  if (chunks_[channel]) {
    m.freeChunk(static_cast<Mix_Chunk*>(chunks_[channel]));
    chunks_[channel] = nullptr;
  }
}

void MixerAudio::applyVolume(int channel, float effective) {
  if (open_) mix().volume(channel - 1, mixVolume(effective));
}

void MixerAudio::onChannelFinished(int channel) {
  // A report may belong to a sound that was cut since; the channel is then busy again.
  if (channel < 1 || channel > kChannels) return;
  if (open_ && mix().playing(channel - 1)) return;
  if (chunks_[channel]) {  // only an open mixer holds chunks
    mix().freeChunk(static_cast<Mix_Chunk*>(chunks_[channel]));
    chunks_[channel] = nullptr;
  }
  // Does nothing when the slot is already idle, so the report caused by stop() brings no second
  // completion.
  voiceEnded(channel);
}

}  // namespace engine
