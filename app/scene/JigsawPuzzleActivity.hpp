#pragma once
// The jigsaw of the ten subjects: a picture's faint silhouette on a round board at the right and
// its two to four pieces on a tray at the left. The child drags each piece onto its place; when
// the last is in, the whole picture shows in colour and pulses while its word is spoken, the
// celebration plays and the next round is built in place; after the activity's last level the
// main menu follows.
//
// Hints: 12000 ms after a round starts or a piece is let go, the hand glides from the first
// unplaced piece's rest point to its place, then again every 20000 ms; a piece picked up
// withdraws it. Ids: `piece_<i>` (in piece order), `jigsaw_board`, `silhouette`,
// `puzzle_complete` (the finished picture, once shown).

#include <memory>
#include <string>
#include <vector>

#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/JigsawPuzzle/JigsawPuzzlePrms.hpp"
#include "app/sceneWidgets/LevelChoice.hpp"
#include "app/sceneWidgets/ObjectPiece/ObjectPiece.hpp"

namespace app {

class JigsawPuzzleActivity : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.JigsawPuzzleActivity";
  static constexpr float kBoardDx = 160;    // the board centre's offset from the content centre
  static constexpr float kBoardSize = 523;  // units
  static constexpr float kSilhouetteA = 0.12f;
  static constexpr engine::Ms kInstructionMs = 600, kFirstHintMs = 12000, kNextHintMs = 20000, kStepMs = 200;

  explicit JigsawPuzzleActivity(Services& services);

  // What tests read of the round that shows.
  int level() const { return level_; }
  const std::string& levelName() const { return levelName_; }
  int roundsBuilt() const { return rounds_; }
  const std::vector<std::shared_ptr<JigsawObjectPiece>>& pieces() const { return pieces_; }
  engine::Point boardCentre() const;
  // The finished picture once shown (null before), and how many pulse steps have ended.
  const std::shared_ptr<engine::DisplayObject>& finishedPicture() const { return finished_; }
  int pulseStepsDone() const { return pulseDone_; }
  int hintsShown() const { return hints_; }
  bool hintArmed() const { return hintTimer_ != nullptr; }

  // A level's rest points on the tray, in piece order, for n pieces (every one at the content
  // origin for a number other than 2, 3 or 4).
  static std::vector<engine::Point> trayPoints(size_t n, float h);

 protected:
  void buildBackground() override;
  void buildContent(const engine::SceneOptions& options) override;
  void stopContent() override;

 private:
  void buildRound();
  void onPiece(const ObjectPieceEvent& e);
  void armHint(engine::Ms ms);
  void showHint();
  void complete();
  void pulse(size_t step);

  GamePlayPrmsTable table_;
  LevelChoice choice_;
  std::shared_ptr<engine::Group> round_, sub_;
  std::vector<std::shared_ptr<JigsawObjectPiece>> pieces_;
  std::shared_ptr<engine::DisplayObject> finished_;
  engine::TransitionHandle pulse_;
  std::string levelName_, soundId_;
  int level_ = 0, rounds_ = 0, hints_ = 0, pulseDone_ = 0;
  engine::TimerHandle hintTimer_, stepTimer_, instructionTimer_;
};

}  // namespace app
