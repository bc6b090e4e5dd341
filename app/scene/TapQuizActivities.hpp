#pragma once
// The three tap quizzes of the developer tools, one family on the quiz frame:
//   "scene.ColorsGameActivity1": fifteen pictures, three to five of them black; every black one
//     tapped vanishes, and when all are gone a new draw follows 2000 ms later;
//   "scene.AlphabetGameActivity2": a picture of an apple, its word with the first letter missing
//     and five letters to choose from; only the first tap counts;
//   "scene.NumbersGameActivity1": one to three balls and five numbers; every tap is judged.
// They answer on the console only, and show no hint and no celebration.
//
// Ids: colour tiles `answer` (the asked colour) and `option`; the letter quiz's squares
// `letter_<L>` (upper case) and slots `slot_<k>`; the counting quiz's numbers `number_<n>`.

#include <memory>
#include <string>
#include <vector>

#include "app/scene/QuizScene.hpp"
#include "app/sceneWidgets/Quizzes/QuizContent.hpp"
#include "engine/display/Text.hpp"

namespace app {

// A picture of the colour quiz. It reacts only through the board's tap rule.
class ColourTile : public engine::Group {
 public:
  static constexpr engine::Ms kSwellMs = 200;
  static constexpr float kSwellScale = 1.2f;
  static constexpr engine::Ms kWobbleMs[3] = {40, 80, 40};
  static constexpr float kWobbleDegrees = 10;

  bool isAnswer = false;
  bool isPressed = false;
  bool isAnimInProcess = false;
  // Swells to 1.2 and fades out in 200 ms.
  void setPressed(Tasks& tasks);
  // 40 ms to 10 degrees, 80 ms to -10, 40 ms back to 0.
  void playWrong(Tasks& tasks);
  // Cancels the running transition.
  void stop();

 private:
  engine::TransitionHandle transition_, wobble_[3];
};

class ColorsGameActivity1 : public QuizScene {
 public:
  static constexpr const char* kName = "scene.ColorsGameActivity1";
  static constexpr engine::Ms kNextRoundMs = 2000;
  static constexpr int kTiles = 15, kPerRow = 5;
  static constexpr float kGap = 20;
  explicit ColorsGameActivity1(Services& services);

  const std::vector<std::shared_ptr<ColourTile>>& tiles() const { return tiles_; }
  int rightTiles() const { return right_; }
  int roundsBuilt() const { return rounds_; }
  bool isAllAnswersTapped() const;

 protected:
  void buildContent(const engine::SceneOptions& options) override;
  void stopContent() override;

 private:
  void buildRound();
  void onTap(const std::shared_ptr<ColourTile>& tile);
  std::vector<std::shared_ptr<ColourTile>> tiles_;
  int right_ = 0, rounds_ = 0;
  engine::TimerHandle next_;
};

class AlphabetGameActivity2 : public QuizScene {
 public:
  static constexpr const char* kName = "scene.AlphabetGameActivity2";
  static constexpr engine::Ms kGlideMs = 1000;
  static constexpr float kSlotStep = 70, kSquareStep = 120, kRowsApart = 360;
  static constexpr size_t kMostLetters = 12;  // the slot row's room
  explicit AlphabetGameActivity2(Services& services);

  bool answered() const { return answered_; }
  const std::string& word() const { return word_; }

 protected:
  void buildContent(const engine::SceneOptions& options) override;

 private:
  void onTap(const std::string& letter, const std::shared_ptr<engine::Text>& text);
  std::shared_ptr<engine::Group> board_;
  std::shared_ptr<engine::Text> gap_;
  std::string letter_, word_;
  bool answered_ = false;
};

class NumbersGameActivity1 : public QuizScene {
 public:
  static constexpr const char* kName = "scene.NumbersGameActivity1";
  static constexpr float kNumberSize = 30, kNumberGap = 20;
  explicit NumbersGameActivity1(Services& services);

  int answer() const { return answer_; }
  const std::vector<int>& options() const { return options_; }

 protected:
  void buildContent(const engine::SceneOptions& options) override;

 private:
  int answer_ = 0;
  std::vector<int> options_;
};

}  // namespace app
