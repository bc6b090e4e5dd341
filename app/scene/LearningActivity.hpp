#pragma once
// The learning cards of numbers and letters: a level's characters stand on the screen, bounce and
// burst off it, come back beside grey outlines of themselves, and the child drags each onto its
// outline; then the characters, the word and a picture appear (for numbers, as many counting
// objects as the number, counted aloud), and each can be tapped to hear it again. Four seconds
// after the reveal, or after the last tap, a celebration plays and the next level is built in
// place. A level without characters is a picture level: the picture is dragged onto its shadow.
//
// A level with no record, or no characters and no picture, shows the frame and home only (with
// a console line); a level with more than two characters lays out its first two.

#include <memory>
#include <string>
#include <vector>

#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/Learning/LearningGamePlayPrms.hpp"
#include "app/sceneWidgets/Learning/LearningObject.hpp"

namespace app {

class LearningActivity : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.LearningActivity";
  static constexpr const char* kBackground = "assets/background/bg_learning_activity.jpg";
  static constexpr const char* kFrame = "assets/learning_activity_frame.png";
  static constexpr float kFrameWidth = 840, kFrameHeight = 560;
  static constexpr float kCharacterFontSize = 300;
  static constexpr engine::Ms kSoundDelayMs = 600, kOpeningDelayMs = 1000, kDragAllowedMs = 2200,
                              kPlacedCheckMs = 100, kPlacedStayMs = 1500, kEndMs = 4000;
  static constexpr engine::Ms kPictureStayMs = 1000, kPictureReturnMs = 600;

  explicit LearningActivity(Services& services);

  // What the screen shows of the level it built (for tests and the driver's tree).
  const std::vector<std::shared_ptr<LearningObject>>& characters() const { return chars_; }
  const std::vector<std::shared_ptr<LearningObject>>& outlines() const { return outlines_; }
  const std::shared_ptr<LearningObject>& wordCard() const { return word_; }
  const std::shared_ptr<LearningObject>& pictureCard() const { return picture_; }
  const std::shared_ptr<LearningObject>& shadow() const { return shadow_; }
  const std::shared_ptr<CountingObjects>& countingGroup() const { return counting_; }
  bool endTimerRunning() const { return endTimer_ && endTimer_->active(); }
  int levelsBuilt() const { return levelsBuilt_; }
  // The six text colours (red, green, blue out of 255).
  static const std::vector<engine::Color>& textColors();

 protected:
  void buildBackground() override;
  void buildContent(const engine::SceneOptions&) override { buildLevel(); }
  void stopContent() override;

 private:
  struct Layout {
    float startX, startY, hiddenX, hiddenY, finalX, finalY, lastX, lastY;
    float fontFactor = 0;
  };
  void buildLevel();
  void clearLevel();
  Layout layoutFor(size_t count, size_t index) const;
  std::shared_ptr<LearningObject> card(LearningObjectDef def, const std::string& id);
  void onCharacter(LearningObject& card, const LearningObjectEvent& e);
  void onWord(const LearningObjectEvent& e);
  void onPicture(const LearningObjectEvent& e);
  void openCharacters();
  void dragPhase(float fromX, float fromY, float toX, float toY, std::function<void()> allowDrags);
  void checkAllPlaced();
  void reveal();
  void revealed();
  void openPicture();
  void pictureRevealed();
  void startEndTimer();
  void stopPieces();
  void say(const std::string& key);
  void sfx(const std::string& key);

  LearningGamePlayPrms::Table table_;
  LearningGamePlayPrms::LevelPrms record_;
  std::string activityId_, levelName_;
  int levelIndex_ = 0;
  int levelsBuilt_ = 0;
  std::shared_ptr<engine::Group> level_;
  std::vector<std::shared_ptr<LearningObject>> chars_, outlines_;
  std::shared_ptr<LearningObject> word_, picture_, shadow_;
  std::shared_ptr<CountingObjects> counting_;
  engine::TimerHandle introTimer_, stepTimer_, endTimer_;
  bool revealed_ = false;
  bool handShown_ = false;
};

}  // namespace app
