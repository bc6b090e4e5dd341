/*
 * Checks the channel rules on three audio back ends: one that records plays, one that makes no
 * sound and one that mixes real files. A test starts sounds on numbered channels and collects
 * their completions in a Log. Completions are queued and delivered only when the Runtime turns, so
 * a test must advance it before it looks at the log. The completed flag tells a sound that ended
 * by itself, or could not be played, from one that was cut or stopped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "engine/audio/Audio.hpp"
#include "engine/core/Runtime.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

// A short silent mono WAV (8-bit, 8 kHz).
std::string wav(int samples) {
  // Copies the bytes in the machine's own order. WAV fields are little-endian, so this relies on a
  // little-endian host.
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // Unsigned 8-bit samples have their zero level at 0x80, so this value is silence.
  std::string data(samples, '\x80');
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples.
  return "RIFF" + u32(36 + samples) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) +
         u16(1) + u16(8) + "data" + u32(samples) + data;
}

// The callback holds a pointer to this Log, so the Log must stay in place until the last
// completion has arrived. Callbacks from several channels share one list, in order of arrival.
struct Log {
  std::vector<SoundCompletion> done;
  SoundCallback cb() {
    return [this](const SoundCompletion& c) { done.push_back(c); };
  }
};

// Members are built in the order they are declared: files needs the folder's path, and audio needs
// both rt and files. SetUp runs after that, so the sounds reach the disk when the audio object
// already exists.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeText(tmp / "res/assets/sounds/instructions/a.mp3", "a");
    writeText(tmp / "res/assets/sounds/instructions/b.mp3", "b");
    writeText(tmp / "res/assets/sounds/effect/correct.mp3", "c");
    writeText(tmp / "docs/stories/s1/audio_1.mp3", "n");
  }
  TempDir tmp;
  Files files{{tmp / "res"}, tmp / "docs"};
  Runtime rt;
  RecordingAudio audio{rt, files};
  Log log;
};

TEST_F(AudioTest, ANewPlayCutsTheChannelButNotTheOthers) {
  audio.play(2, audio.loadSound("assets/sounds/instructions/a.mp3"), 0, log.cb());
  audio.play(4, audio.loadSound("assets/sounds/effect/correct.mp3"), 0, log.cb());
  audio.play(2, audio.loadSound("assets/sounds/instructions/b.mp3"), 0, log.cb());
  EXPECT_TRUE(log.done.empty());  // completions come on the loop, never inside play()
  rt.advance(1);
  ASSERT_EQ(log.done.size(), 1u);
  EXPECT_EQ(log.done[0].name, "assets/sounds/instructions/a.mp3");
  EXPECT_FALSE(log.done[0].completed);
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_TRUE(audio.isPlaying(4));

  // finish() plays the part of a sound reaching its natural end, so its completion says true. It
  // returns false when the channel has nothing left to end.
  EXPECT_TRUE(audio.finish(2));
  EXPECT_FALSE(audio.finish(2));  // already over
  audio.stop(4);
  audio.stop(4);  // stopping an idle channel reports nothing
  rt.advance(1);
  ASSERT_EQ(log.done.size(), 3u);
  EXPECT_EQ(log.done[1].name, "assets/sounds/instructions/b.mp3");
  EXPECT_TRUE(log.done[1].completed);
  EXPECT_EQ(log.done[2].channel, 4);
  EXPECT_FALSE(log.done[2].completed);

  // Each start is recorded, including the one that was cut later.
  ASSERT_EQ(audio.plays().size(), 3u);
  EXPECT_EQ(audio.plays()[2].channel, 2);
  EXPECT_EQ(audio.plays()[2].name, "assets/sounds/instructions/b.mp3");
}

TEST_F(AudioTest, MissingAndUndecodableSoundsCompleteAtOnceAndAreReportedOnce) {
  audio.undecodable.insert("assets/sounds/effect/correct.mp3");
  ::testing::internal::CaptureStderr();
  // The second round repeats the same three failures, which must complete again but add nothing to
  // the error output.
  for (int i = 0; i < 2; ++i) {
    audio.play(2, audio.loadSound("assets/sounds/instructions/nothing.mp3"), 0, log.cb());
    audio.play(6, audio.loadSound("stories/s1/audio_9.mp3", Folder::Documents), 0, log.cb());
    audio.play(4, audio.loadSound("assets/sounds/effect/correct.mp3"), 0, log.cb());
  }
  // The file exists but the channel does not. The caller still gets a completion, so nobody waits
  // for ever.
  audio.play(99, audio.loadSound("assets/sounds/instructions/a.mp3"), 0, log.cb());
  rt.advance(1);
  std::string err = ::testing::internal::GetCapturedStderr();
  // Two rounds of three sounds plus the one on channel 99 make seven.
  ASSERT_EQ(log.done.size(), 7u);
  for (const auto& c : log.done) EXPECT_TRUE(c.completed) << c.name;
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_FALSE(audio.isPlaying(2));
  auto count = [&](const std::string& s) {
    size_t n = 0;
    for (size_t p = err.find(s); p != std::string::npos; p = err.find(s, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("missing asset: assets/sounds/instructions/nothing.mp3\n"), 1u);
  EXPECT_EQ(count("missing asset: stories/s1/audio_9.mp3\n"), 1u);
  EXPECT_EQ(count("cannot play assets/sounds/effect/correct.mp3"), 1u);
}

TEST_F(AudioTest, VolumesLoopsAndFolders) {
  audio.setVolume(4, 0.0f);
  audio.setVolume(1, 0.4f);
  audio.setVolume(5, 7.0f);  // clamped
  audio.setMasterVolume(0.5f);
  audio.play(1, audio.loadSound("assets/sounds/instructions/a.mp3"), -1);
  audio.play(4, audio.loadSound("assets/sounds/effect/correct.mp3"), 0);
  // Any negative count means looping for ever and is recorded as -1.
  audio.play(7, audio.loadSound("assets/sounds/effect/correct.mp3"), -5);
  audio.play(6, audio.loadSound("stories/s1/audio_1.mp3", Folder::Documents), 2);
  ASSERT_EQ(audio.plays().size(), 4u);
  EXPECT_FLOAT_EQ(audio.plays()[0].channelVolume, 0.4f);
  EXPECT_EQ(audio.plays()[0].loops, -1);
  EXPECT_FLOAT_EQ(audio.plays()[1].channelVolume, 0.0f);
  // Channel and master volume are recorded side by side, not multiplied together.
  EXPECT_FLOAT_EQ(audio.plays()[1].masterVolume, 0.5f);
  EXPECT_EQ(audio.plays()[2].loops, -1);
  EXPECT_EQ(audio.plays()[3].name, "stories/s1/audio_1.mp3");
  EXPECT_EQ(audio.plays()[3].loops, 2);
  EXPECT_FLOAT_EQ(audio.volume(5), 1.0f);
  EXPECT_FLOAT_EQ(audio.volume(0), 0.0f);  // no such channel
  // A sound that loops for ever stays until it is stopped.
  rt.advance(10000);
  EXPECT_TRUE(audio.isPlaying(1));
}

TEST_F(AudioTest, AThrowingCallbackReachesTheErrorHandlerAndTheLoopGoesOn) {
  std::vector<std::string> errors;
  rt.setErrorHandler(
      [&](const std::string& m, const std::string& where) { errors.push_back(m + " " + where); });
  // A missing sound completes on the next turn, which is a quick way to get a callback that
  // throws. The second one waits in the same turn and must still run.
  audio.play(2, audio.loadSound("missing.mp3"), 0,
             [](const SoundCompletion&) { throw std::runtime_error("boom"); });
  audio.play(3, audio.loadSound("missing.mp3"), 0, log.cb());
  rt.advance(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_NE(errors[0].find("audio completion"), std::string::npos);
  EXPECT_EQ(log.done.size(), 1u);
}

TEST(NullAudioTest, FiniteSoundsEndAtOnceLoopsWaitForStop) {
  TempDir tmp;
  // The content is not audio at all. This back end needs only a file that is there.
  writeText(tmp / "s.wav", "x");
  Files files({tmp.path()}, tmp / "docs");
  Runtime rt;
  NullAudio audio(rt, files);
  Log log;
  audio.play(2, audio.loadSound("s.wav"), 0, log.cb());
  audio.play(1, audio.loadSound("s.wav"), -1, log.cb());
  rt.advance(1);
  ASSERT_EQ(log.done.size(), 1u);
  EXPECT_TRUE(log.done[0].completed);
  EXPECT_TRUE(audio.isPlaying(1));
  // A cut before the loop turn: the first play reports false, only the second one ends.
  audio.play(3, audio.loadSound("s.wav"), 0, log.cb());
  audio.play(3, audio.loadSound("s.wav"), 0, log.cb());
  audio.stop(1);
  rt.advance(1);
  // The order follows the calls: the second play on channel 3 cuts the first, then the loop is
  // stopped, then the second play ends by itself.
  ASSERT_EQ(log.done.size(), 4u);
  EXPECT_FALSE(log.done[1].completed);
  EXPECT_FALSE(log.done[2].completed);  // the loop, stopped
  EXPECT_TRUE(log.done[3].completed);
}

TEST(MixerAudioTest, PlaysOnTheDeviceOrSilentlyAndAlwaysCompletes) {
  TempDir tmp;
  writeText(tmp / "short.wav", wav(400));      // 50 ms
  writeText(tmp / "long.wav", wav(8000 * 5));  // 5 s
  writeText(tmp / "bad.mp3", "this is not audio");
  Files files({tmp.path()}, tmp / "docs");
  Runtime rt;
  MixerAudio audio(rt, files);
  Log log;
  audio.play(2, audio.loadSound("long.wav"), 0, log.cb());
  audio.play(2, audio.loadSound("short.wav"), 0, log.cb());  // cuts the long one
  audio.play(3, audio.loadSound("bad.mp3"), 0, log.cb());
  // The limit of 10000 ms only guards against a hang. The long sound is cut at once, so the wait
  // is for the short one.
  ASSERT_TRUE(rt.runUntil([&] { return log.done.size() == 3; }, 10000));
  // Completions from different channels may arrive in any order, so they are sorted by name before
  // the checks.
  std::sort(log.done.begin(), log.done.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  EXPECT_EQ(log.done[0].name, "bad.mp3");
  EXPECT_TRUE(log.done[0].completed);
  EXPECT_EQ(log.done[1].name, "long.wav");
  EXPECT_FALSE(log.done[1].completed);
  EXPECT_EQ(log.done[2].name, "short.wav");
  EXPECT_TRUE(log.done[2].completed);
  EXPECT_FALSE(audio.isPlaying(2));
  // A stopped sound reports false and nothing more arrives for it.
  audio.play(4, audio.loadSound("long.wav"), -1, log.cb());
  audio.stop(4);
  rt.advance(1);
  ASSERT_EQ(log.done.size(), 4u);
  EXPECT_FALSE(log.done[3].completed);
}

}  // namespace
