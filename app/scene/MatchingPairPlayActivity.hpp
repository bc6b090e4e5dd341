#pragma once
// The memory pairs screen of the ten subjects: face-down cards in a grid, two of each face; the
// child turns two at a time, a matching pair fades away with sparks and a mismatch turns back.
// When every pair is found a celebration plays and the next deal, with another number of pairs,
// is made in place; after the activity's last level the main menu follows.
//
// Ids: `card_<pair>_a` and `card_<pair>_b`, the two cards of pair <pair> (1 to P).

#include <memory>
#include <string>
#include <vector>

#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/LevelChoice.hpp"
#include "app/sceneWidgets/MatchingPair/MatchingPairGamePlayPrms.hpp"
#include "app/sceneWidgets/MatchingPair/PairCard.hpp"

namespace app {

class MatchingPairPlayActivity : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.MatchingPairPlayActivity";
  static constexpr float kGap = 20;       // units between cards, across and down
  static constexpr int kShrinkFrom = 14;  // cards; the board shows at 0.9 from here
  static constexpr float kShrunk = 0.9f;
  static constexpr engine::Ms kInstructionMs = 600, kInputOpensMs = 2100, kHintMs = 12000, kEndMs = 1500;

  explicit MatchingPairPlayActivity(Services& services);

  // What tests read of the deal that shows.
  int level() const { return level_; }
  int roundsBuilt() const { return rounds_; }
  bool inputOpen() const { return input_; }
  const std::vector<std::shared_ptr<PairCard>>& cards() const { return cards_; }
  const std::shared_ptr<engine::Group>& board() const { return board_; }
  const std::shared_ptr<PairCard>& held() const { return held_; }
  int hintsShown() const { return hints_; }
  engine::Point lastHint() const { return hintAt_; }

 protected:
  void buildContent(const engine::SceneOptions& options) override;
  void stopContent() override;

 private:
  void deal();
  void onTap(const std::shared_ptr<PairCard>& card);
  void opened(const std::shared_ptr<PairCard>& card);
  void armHint();
  void showHint();

  GamePlayPrmsTable table_;
  LevelChoice choice_;
  std::shared_ptr<engine::Group> board_;
  std::vector<std::shared_ptr<PairCard>> cards_;
  std::shared_ptr<PairCard> held_;
  int level_ = 0, rounds_ = 0, hints_ = 0;
  bool input_ = true;  // the first deal takes taps at once
  engine::Point hintAt_{};
  engine::TimerHandle startTimer_, hintTimer_, endTimer_;
};

}  // namespace app
