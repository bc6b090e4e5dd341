#pragma once
// The spelling screen of the ten subjects: a picture, a row of empty slots and the word's letters
// as shuffled tiles below; the child taps the letters in the word's order and each right tile
// flies up into the next slot. A complete word is spoken, a celebration plays and the next
// round's word is built in place; after the activity's last level the main menu follows.
//
// Ids: `word_image`; `slot_<k>` (the k-th slot from the left, filled by the word's k-th
// character); `tile_<k>` (the tile that fills position k when the tiles are tapped in the word's
// order; equal letters are numbered in their shuffled order).

#include <memory>
#include <string>
#include <vector>

#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/LevelChoice.hpp"
#include "app/sceneWidgets/Spelling/LetterTile.hpp"
#include "app/sceneWidgets/Spelling/SpellingGamePlayPrms.hpp"

namespace app {

class SpellingPlayActivity : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.SpellingPlayActivity";
  static constexpr float kSlotStep = 85;    // units between slot centres (the slots touch)
  static constexpr float kRowGap = 320;     // from the slot row down to the tile row
  static constexpr size_t kShrinkFrom = 8;  // characters; the block shows at 0.88 from here
  static constexpr float kShrunk = 0.88f;
  static constexpr engine::Ms kInstructionMs = 600, kInputOpensMs = 3000, kHintMs = 12000, kEndMs = 1500;

  explicit SpellingPlayActivity(Services& services);

  // What tests read of the round that shows.
  int level() const { return level_; }
  int roundsBuilt() const { return rounds_; }
  bool inputOpen() const { return input_; }
  int nextPosition() const { return next_; }
  const std::vector<std::shared_ptr<LetterTile>>& tiles() const { return tiles_; }
  const std::shared_ptr<engine::Group>& block() const { return block_; }
  // The hints shown this visit and where the last one pointed, in content units.
  int hintsShown() const { return hints_; }
  engine::Point lastHint() const { return hintAt_; }

 protected:
  void buildBackground() override;
  void buildContent(const engine::SceneOptions& options) override;
  void stopContent() override;

 private:
  void buildRound();
  void onTap(const std::shared_ptr<LetterTile>& tile);
  void armHint();
  void showHint();
  void arrived();

  GamePlayPrmsTable table_;
  LevelChoice choice_;
  std::shared_ptr<engine::Group> block_;
  std::shared_ptr<engine::DisplayObject> picture_;
  std::vector<std::shared_ptr<LetterTile>> tiles_;
  std::vector<std::shared_ptr<engine::DisplayObject>> slots_;
  std::string wordSoundId_;
  int level_ = 0, rounds_ = 0, next_ = 1, hints_ = 0;
  engine::Point hintAt_{};
  bool input_ = false;
  engine::TimerHandle startTimer_, hintTimer_, endTimer_;
};

}  // namespace app
