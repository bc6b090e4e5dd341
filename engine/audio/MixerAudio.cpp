#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <mutex>

#include "engine/audio/Audio.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Console.hpp"

namespace engine {

namespace {
// SDL_mixer reports the end of a channel through a plain function on its audio thread; this is
// where that function finds its way back to the loop. One mixer per process.
struct FinishedHook {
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
  std::lock_guard<std::mutex> lock(h.mutex);
  if (!h.rt) return;
  std::weak_ptr<MixerAudio*> self = h.self;
  h.rt->post([self, mixChannel] {
    if (auto s = self.lock()) (*s)->onChannelFinished(mixChannel + 1);
  });
}

MixerAudio::MixerAudio(Runtime& rt, Files& files)
    : Audio(rt, files), self_(std::make_shared<MixerAudio*>(this)) {}

MixerAudio::~MixerAudio() {
  releaseChannels();
  if (open_) {
    Mix_ChannelFinished(nullptr);  // returns once no callback runs
    {
      auto& h = hook();
      std::lock_guard<std::mutex> lock(h.mutex);
      h.rt = nullptr;
      h.self.reset();
    }
    Mix_HaltChannel(-1);
    for (auto*& c : chunks_) {
      if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
      c = nullptr;
    }
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (sdlInited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::ensureOpen() {
  if (tried_) return open_;
  tried_ = true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      consoleLine(std::string("audio: no sound device (") + SDL_GetError() + "); sounds are silent");
      return false;
    }
    sdlInited_ = true;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    consoleLine(std::string("audio: no sound device (") + Mix_GetError() + "); sounds are silent");
    Mix_Quit();
    return false;
  }
  Mix_AllocateChannels(kChannels);
  {
    auto& h = hook();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.rt = &runtime();
    h.self = self_;
  }
  Mix_ChannelFinished(mixerChannelFinished);
  open_ = true;
  for (int c = 1; c <= kChannels; ++c) applyVolume(c, effectiveVolume(c));
  return true;
}

static int mixVolume(float v) {
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

bool MixerAudio::startVoice(int channel, const Sound& sound, int loops, float effective,
                            std::string& reason) {
  if (!ensureOpen()) {
    if (loops >= 0) endSoon(channel);  // silent: a finite sound ends at once
    return true;
  }
  if (chunks_[channel]) {
    Mix_HaltChannel(channel - 1);
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunks_[channel]));
    chunks_[channel] = nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(sound.path->c_str());
  if (!chunk) {
    reason = Mix_GetError();
    return false;
  }
  chunks_[channel] = chunk;
  Mix_Volume(channel - 1, mixVolume(effective));
  if (Mix_PlayChannel(channel - 1, chunk, loops) < 0) {
    reason = Mix_GetError();
    chunks_[channel] = nullptr;
    Mix_FreeChunk(chunk);
    return false;
  }
  return true;
}

void MixerAudio::haltVoice(int channel) {
  if (!open_) return;
  Mix_HaltChannel(channel - 1);
  if (chunks_[channel]) {
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunks_[channel]));
    chunks_[channel] = nullptr;
  }
}

void MixerAudio::applyVolume(int channel, float effective) {
  if (open_) Mix_Volume(channel - 1, mixVolume(effective));
}

void MixerAudio::onChannelFinished(int channel) {
  // A report may belong to a sound that was cut since; the channel is then busy again.
  if (channel < 1 || channel > kChannels || Mix_Playing(channel - 1)) return;
  if (chunks_[channel]) {
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunks_[channel]));
    chunks_[channel] = nullptr;
  }
  voiceEnded(channel);
}

}  // namespace engine
