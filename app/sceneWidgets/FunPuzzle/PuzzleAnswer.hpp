#pragma once
// `sceneWidgets.FunPuzzle.PuzzleAnswer`: a piece, the picture of one missing thing centred on the
// widget's origin. It waits hidden on the board until it is delivered, and remembers the board's
// point as its home, where a wrong drop sends it back.

#include <functional>
#include <memory>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct PuzzleAnswerDef {
  ImageSpec data;        // the thing's answerImg
  int cAnsImgindex = 0;  // the thing's position in its batch, from 1: its silhouette's index
};

class PuzzleAnswer : public WidgetGroup {
 public:
  static constexpr engine::Ms kMoveBackMs = 200;
  static constexpr float kPulse = 0.2f;
  static constexpr engine::Ms kPulseHalfMs = 100;

  static std::shared_ptr<PuzzleAnswer> init(const WidgetContext& context, PuzzleAnswerDef def);

  int cAnsImgindex() const { return def_.cAnsImgindex; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  engine::Point home() const { return home_; }
  bool isFocus = false;  // being dragged

  void makeObjVisible() { isVisible = true; }
  void makeObjInvisible() { isVisible = false; }
  // Remembers (px, py) as home and moves to that y in `time`, x unchanged; then done(true).
  void moveAnsOnScreen(engine::Ms time, float px, float py, std::function<void(bool)> done);
  // To home at scale 1 in 200 ms; then done.
  void moveBack(std::function<void()> done);
  // Grows `picture` by 0.2 in both scales in 100 ms and shrinks it back in 100 ms, on `tasks`
  // (the filled picture outlives the piece, so its pulse runs on its batch's tasks); then done.
  static void animatePuzzleObject(Tasks& tasks, const std::shared_ptr<engine::DisplayObject>& picture,
                                  std::function<void()> done);

 private:
  PuzzleAnswer(const WidgetContext& context, PuzzleAnswerDef def);
  PuzzleAnswerDef def_;
  std::shared_ptr<engine::Image> picture_;
  engine::Point home_{};
};

}  // namespace app
