#pragma once
// The basketball quiz: a word is spoken (a number, a letter or the name of a picture), four to six
// balls lie in a row on the floor and the child drags the ball that shows it into the basket. The
// right ball vanishes into it, the word is spoken again, the celebration follows 1500 ms later and
// the next level's round is built in place.
//
// It plays the catalogue's current activity, whatever that is: only the developer tools open it
// and no routing row names a basketball id, so its home button and the end of the last level
// leave nowhere (the navigation controller finds no back scene). An id the table does not hold
// gives rounds without balls that never end.
//
// Ids: `ball_<i>` (the i-th ball of the row, from the left), `replay_sound`.

#include <memory>
#include <string>
#include <vector>

#include "app/game/GamePlayPrmsTable.hpp"
#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/BasketBall/BasketBallGamePlayPrms.hpp"
#include "app/sceneWidgets/ObjectPiece/ObjectPiece.hpp"

namespace app {

class BasketBallPlayActivity : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.BasketBallPlayActivity";
  static constexpr const char* kBackground = "assets/background/bg_basketball_activity.jpg";
  static constexpr const char* kReplayPicture = "assets/reload_sound_icon.png";
  static constexpr engine::Ms kInstructionMs = 600;  // from the round's start
  static constexpr engine::Ms kWordMs = 3000;        // from the instruction's start: the word, then touch
  static constexpr engine::Ms kHintMs = 12000, kHintRepeatMs = 20000, kCelebrationMs = 1500;
  static constexpr float kRowBelow = 230, kBallStep = 120, kBasketAbove = 100;  // from the content centre

  explicit BasketBallPlayActivity(Services& services);

  // What tests read of the round that shows.
  const std::vector<std::shared_ptr<BasketBallObjectPiece>>& balls() const { return balls_; }
  bool wordOpen() const { return wordOpen_; }
  int roundsBuilt() const { return rounds_; }
  int hintsShown() const { return hints_; }
  HintPoints lastHint() const { return hintAt_; }
  const BasketBallGamePlayPrms::Level& levelRecord() const { return level_; }
  engine::Point basketPoint() const;

 protected:
  void buildBackground() override;
  void buildContent(const engine::SceneOptions& options) override;
  void startContent() override;
  void stopContent() override;
  void onHome() override;

 private:
  void buildRound();
  void onBall(const ObjectPieceEvent& e);
  void showHint();
  std::string instruction() const;

  GamePlayPrmsTable table_;
  std::string activityId_;
  BasketBallGamePlayPrms::Level level_;
  std::shared_ptr<engine::Group> round_;
  std::vector<std::shared_ptr<BasketBallObjectPiece>> balls_;
  bool wordOpen_ = false;
  int rounds_ = 0, hints_ = 0;
  HintPoints hintAt_{};
  engine::TimerHandle instructionTimer_, hintTimer_, celebrationTimer_;
};

}  // namespace app
