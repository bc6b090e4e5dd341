// The sound controller on the recording audio backend: channels cut their own kind only, the
// user's switches act through channel volumes, completions say whether a sound was cut.

#include <gtest/gtest.h>

#include "app/game/AppData.hpp"
#include "app/utilities/SoundController.hpp"
#include "support/AppHarness.hpp"

using app::SoundController;
using apptest::Harness;

namespace {
// sc and audio refer to objects reached through h, so h has to stay the first member.
struct Fixture {
  Harness h;
  SoundController& sc = *h.s().soundController;
  engine::RecordingAudio& audio = h.audio();
  // Reaching the menu may already play sounds; clearing the record lets the tests count plays from
  // zero.
  Fixture() {
    h.toMenu();
    audio.clear();
  }
  void settle() { h.advance(1); }  // completions come on the loop
  // Returns the channel's plays in the order they were started, including those since cut or
  // finished.
  std::vector<engine::RecordingAudio::Play> playsOn(int channel) const {
    std::vector<engine::RecordingAudio::Play> out;
    for (const auto& p : audio.plays())
      if (p.channel == channel) out.push_back(p);
    return out;
  }
  // Stores the switch only, where true means silent. The tests then call the controller to bring
  // the channel volumes in line with it.
  void setSwitch(const char* key, bool off) { h.s().appData->putAndSaveAttribute(key, off); }
};
}  // namespace

TEST(SoundController, ASecondInstructionCutsTheFirstButNoOtherChannel) {
  Fixture f;
  std::vector<std::pair<std::string, bool>> done;
  // Builds a completion handler that notes its label and whether the sound played out. The label
  // is captured by value because the parameter is gone by the time the handler runs.
  auto record = [&](const char* who) {
    return [&done, who](const engine::SoundCompletion& c) { done.push_back({who, c.completed}); };
  };
  f.sc.playInstruction("spelling_instruction", record("first"));
  f.sc.playSFX("correct");  // an effect during the instruction: both are heard
  f.sc.playInstruction("jigsaw_instruction", record("second"));
  f.settle();
  // A single entry: the first instruction was cut, while the second is still playing and has not
  // reported.
  EXPECT_EQ(done, (std::vector<std::pair<std::string, bool>>{{"first", false}}));
  ASSERT_EQ(f.playsOn(SoundController::kNormal).size(), 2u);
  EXPECT_EQ(f.playsOn(SoundController::kNormal)[1].name, "assets/sounds/instructions/jigsaw_instruction.mp3");
  EXPECT_TRUE(f.audio.isPlaying(SoundController::kNormal));
  EXPECT_TRUE(f.audio.isPlaying(SoundController::kSfx));

  // Ends the sound as if it had played to its end, so the completion carries true, in contrast to
  // the cut above.
  f.audio.finish(SoundController::kNormal);
  f.settle();
  EXPECT_EQ(done.back(), (std::pair<std::string, bool>{"second", true}));

  // Stopping tells the waiting flow that the sound did not play out.
  f.sc.playInstruction("jigsaw_instruction", record("stopped"));
  f.sc.stopInstruction();
  f.settle();
  EXPECT_EQ(done.back(), (std::pair<std::string, bool>{"stopped", false}));
}

TEST(SoundController, EachKindPlaysOnItsOwnChannelAndAnUnknownKeyStillCompletes) {
  Fixture f;
  f.sc.playWord("alphabet_a");
  f.sc.playYay();
  f.sc.playLoopedSfx("brush_tool", {}, -1);
  // The story file has to exist in the documents folder, but its bytes need not be audio, since
  // the backend only records the play.
  testsupport::writeText(f.h.docs() / "stories/s1/page_1.mp3", "not really audio");
  f.sc.playStory("stories/s1/page_1.mp3");
  struct Want {
    int channel;
    const char* name;
    int loops;
  };
  // Keys turn into asset paths, each kind with its own folder, while a story keeps its name
  // relative to the documents folder. The loop count of -1 is handed on unchanged.
  for (const Want& w : {Want{SoundController::kWord, "assets/sounds/alphabets/alphabet_a.mp3", 0},
                        Want{SoundController::kYay, "assets/sounds/effect/zova_yay_effect.mp3", 0},
                        Want{SoundController::kLooped, "assets/sounds/effect/brush_tool.mp3", -1},
                        Want{SoundController::kStory, "stories/s1/page_1.mp3", 0}}) {
    auto plays = f.playsOn(w.channel);
    ASSERT_EQ(plays.size(), 1u) << w.name;
    EXPECT_EQ(plays[0].name, w.name);
    EXPECT_EQ(plays[0].loops, w.loops);
  }

  int completions = 0;
  // An unknown key completes with true, as if the sound had played out, so a flow waiting for the
  // voice goes on. Adding up the flag gives 1 only if exactly one completion reports true.
  f.sc.playInstruction("no_such_key", [&](const engine::SoundCompletion& c) { completions += c.completed; });
  f.settle();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(f.playsOn(SoundController::kNormal).empty());
  // A story name that leaves the documents folder plays nothing.
  f.sc.playStory("../../etc/passwd");
  // The one play is still page_1.mp3 from above.
  EXPECT_EQ(f.playsOn(SoundController::kStory).size(), 1u);
}

TEST(SoundController, MusicSwitchedBackOnPlaysAtTheLevelLastAskedFor) {
  Fixture f;
  f.setSwitch("bg_sound_off", true);
  f.sc.reset_Bg_Volume();
  EXPECT_FLOAT_EQ(f.audio.volume(SoundController::kBackground), 0);
  f.sc.playBgMusic();
  // The level asked for and the channel's volume are kept apart: with the switch off, 0.4 is
  // remembered while the channel stays at 0.
  f.sc.set_Bg_Volume(0.4f);  // the menu asks while music is off
  EXPECT_FLOAT_EQ(f.audio.volume(SoundController::kBackground), 0);
  EXPECT_FLOAT_EQ(f.sc.bgVolumeValue(), 0.4f);
  f.sc.set_Bg_Volume(0.1f);  // a level was picked
  f.setSwitch("bg_sound_off", false);
  // Applies the remembered level now that music is allowed. The later request replaced the earlier
  // one, so the channel goes to 0.1, not 0.4.
  f.sc.reset_Bg_Volume();
  EXPECT_FLOAT_EQ(f.audio.volume(SoundController::kBackground), 0.1f);
  // Without an argument the level asked for becomes 0, so the channel falls silent although the
  // switch allows music.
  f.sc.set_Bg_Volume();
  EXPECT_FLOAT_EQ(f.sc.bgVolumeValue(), 0);
  EXPECT_FLOAT_EQ(f.audio.volume(SoundController::kBackground), 0);
}

TEST(SoundController, SoundsSwitchSilencesEffectsAndTheCheerButNotVoices) {
  Fixture f;
  f.setSwitch("sfx_sound_off", true);
  f.sc.setVolumeAsUserPreference();
  f.sc.playSFX("correct");
  f.sc.playYay();
  f.sc.playInstruction("lets_play_and_learn");
  f.sc.playWord("number_3");
  f.sc.playLoopedSfx("shower_tool");
  // Silenced sounds are still played and recorded, just at channel volume 0, so each channel shows
  // one play. The looped effect keeps volume 1: this switch does not reach its channel.
  for (auto [channel, volume] :
       {std::pair{SoundController::kSfx, 0.0f}, std::pair{SoundController::kYay, 0.0f},
        std::pair{SoundController::kNormal, 1.0f}, std::pair{SoundController::kWord, 1.0f},
        std::pair{SoundController::kLooped, 1.0f}}) {
    auto plays = f.playsOn(channel);
    ASSERT_EQ(plays.size(), 1u) << channel;
    EXPECT_FLOAT_EQ(plays[0].channelVolume, volume) << channel;
  }
  f.setSwitch("sfx_sound_off", false);
  // Restores the cheer's channel along with the effects. The cheer has two plays by now, and
  // back() picks the new one, not the silent first.
  f.sc.reset_Sfx_Volume();
  f.sc.playYay();
  EXPECT_FLOAT_EQ(f.playsOn(SoundController::kYay).back().channelVolume, 1);
}
