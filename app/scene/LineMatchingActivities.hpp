#pragma once
// The three line-matching quizzes of the developer tools, one board on the quiz frame: the child
// draws a line with a finger from each item of the left column to its match on the right.
//   "scene.AlphabetGameActivity1" ("Match object with letter"): pictures, and their first letters;
//   "scene.ColorsGameActivity2" ("Match by color"): pictures of coloured things, and colour squares;
//   "scene.NumbersGameActivity2" ("Count and match"): numbers, and groups of balls, in five
//     batches one after another.
// A line starts on a start item's dot, follows the finger while it stays within the outer area
// (red in the band outside the inner one), and is accepted the moment the finger reaches the
// square around its match's dot; leaving the outer area, or lifting the finger first, removes it.
// Accepted lines stay until the board is replaced. The boards play no sound and show no hint.
//
// Ids: the start items' hit circles `start_<key>`, the targets' `target_<key>`, where the key is
// the letter, the colour's name or the count; the line in progress `line`.

#include <memory>
#include <string>
#include <vector>

#include "app/scene/QuizScene.hpp"
#include "app/sceneWidgets/Quizzes/QuizContent.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

class LineMatchingScene : public QuizScene {
 public:
  static constexpr float kLineWidth = 8, kDiscRadius = 8, kDotRadius = 8, kDotStroke = 2;
  static constexpr float kHitRadius = 30, kHitSquare = 60, kHandleSize = 80;
  static constexpr float kStep = 0.01f;  // the second point of each move lies this far beyond the first
  static constexpr float kLeftX = -230, kRightX = 230;

  // One end of a possible line: an item with its dot and the hit circle on it.
  struct End {
    std::string key;
    engine::Point dot;  // content units
    std::shared_ptr<engine::Circle> hit;
    bool isMatched = false;  // start items only
  };

  const std::vector<End>& starts() const { return starts_; }
  const std::vector<End>& targets() const { return targets_; }
  bool lineInProgress() const { return drawing_; }
  const std::shared_ptr<engine::Line>& line() const { return line_; }
  const std::shared_ptr<engine::Circle>& lineEndCircle() const { return endDisc_; }
  // The two areas of the board that shows, in content units.
  engine::Bounds playableRect() const { return playable_; }
  engine::Bounds redzoneRect() const { return redzone_; }
  int boardsBuilt() const { return boards_; }

  // The row centres, from the content centre, of a column of n items.
  static std::vector<float> rows(size_t n);

 protected:
  LineMatchingScene(Services& services, std::string title);
  void buildContent(const engine::SceneOptions& options) override;
  // Builds the board: the title, then the areas, then the columns the screen draws.
  void buildBoard();
  // The screen's batch: its areas and both columns, top to bottom.
  virtual void drawBatch() = 0;
  // Every start item is matched (the console has said so). The letter and colour boards stay.
  virtual void boardComplete() {}

  void setAreas(const QuizContent::Areas& a);
  // A start item's or a target item's dot and hit circle, for the item at `item` (content units).
  void addStart(const std::string& key, engine::Point item, engine::Point dotOffset);
  void addTarget(const std::string& key, engine::Point item, engine::Point dotOffset);
  engine::Group& board() const { return *round(); }

 private:
  End makeEnd(const std::string& key, engine::Point dot, const char* idPrefix);
  bool onStart(size_t start, const engine::TouchEvent& e);
  bool onHandle(const engine::TouchEvent& e);
  void colourLine(engine::Point at);
  void extend(engine::Point p);
  void endAttempt();
  static bool inside(const engine::Bounds& b, engine::Point p);

  std::string title_;
  std::vector<End> starts_, targets_;
  engine::Bounds playable_, redzone_;
  bool drawing_ = false;
  size_t drawingFrom_ = 0;
  std::shared_ptr<engine::Rect> handle_;
  std::shared_ptr<engine::Line> line_;
  std::shared_ptr<engine::Circle> startDisc_, endDisc_;
  int boards_ = 0;
};

class AlphabetGameActivity1 : public LineMatchingScene {
 public:
  static constexpr const char* kName = "scene.AlphabetGameActivity1";
  static constexpr int kItems = 5;
  explicit AlphabetGameActivity1(Services& services);

 protected:
  void drawBatch() override;
};

class ColorsGameActivity2 : public LineMatchingScene {
 public:
  static constexpr const char* kName = "scene.ColorsGameActivity2";
  static constexpr int kItems = 5;
  explicit ColorsGameActivity2(Services& services);

 protected:
  void drawBatch() override;
};

class NumbersGameActivity2 : public LineMatchingScene {
 public:
  static constexpr const char* kName = "scene.NumbersGameActivity2";
  static constexpr engine::Ms kNextBatchMs = 1000;
  static constexpr int kBatches = 5;
  explicit NumbersGameActivity2(Services& services);
  int batchNumber() const { return batch_; }

 protected:
  void drawBatch() override;
  void boardComplete() override;
  void stopContent() override;

 private:
  int batch_ = 1;
  engine::TimerHandle next_;
};

}  // namespace app
