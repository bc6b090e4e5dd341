/*
 * Wraps one picture as a puzzle piece and gives it its movements. moveAnsOnScreen() stores the
 * home point that moveBack() later returns to, so delivery has to come before any return; until
 * then home is (0, 0). The pulse is static and runs on the tasks it is given, apart from any
 * piece.
 */
#include "app/sceneWidgets/FunPuzzle/PuzzleAnswer.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

std::shared_ptr<PuzzleAnswer> PuzzleAnswer::init(const WidgetContext& context, PuzzleAnswerDef def) {
  return std::shared_ptr<PuzzleAnswer>(new PuzzleAnswer(context, std::move(def)));
}

PuzzleAnswer::PuzzleAnswer(const WidgetContext& context, PuzzleAnswerDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
}

void PuzzleAnswer::moveAnsOnScreen(engine::Ms time, float px, float py, std::function<void(bool)> done) {
  home_ = {px, py};
  // Only y is animated. px is just remembered, so a caller passes the current x if a later return
  // is to end in the same column.
  tasks().to(shared_from_this(), {.y = py, .time = time, .onComplete = [done = std::move(done)](auto&) {
                                    if (done) done(true);
                                  }});
}

void PuzzleAnswer::moveBack(std::function<void()> done) {
  // The scale is restored along with the position, because a drag shows the piece at its thing's
  // scale.
  tasks().to(shared_from_this(), {.x = home_.x,
                                  .y = home_.y,
                                  .xScale = 1,
                                  .yScale = 1,
                                  .time = kMoveBackMs,
                                  .onComplete = [done = std::move(done)](auto&) {
                                    if (done) done();
                                  }});
}

void PuzzleAnswer::animatePuzzleObject(Tasks& tasks, const std::shared_ptr<engine::DisplayObject>& picture,
                                       std::function<void()> done) {
  // The callback holds the picture weakly. If it is gone when the first half ends, the pulse stops
  // there and done is not called.
  std::weak_ptr<engine::DisplayObject> weak = picture;
  // The changes are relative: a picture at scale 0.5 grows to 0.7 and then returns to 0.5. `tasks`
  // is captured by reference and must outlive the first half.
  tasks.to(picture, {.xScale = kPulse,
                     .yScale = kPulse,
                     .time = kPulseHalfMs,
                     .delta = true,
                     .onComplete = [&tasks, weak, done = std::move(done)](auto&) {
                       auto p = weak.lock();
                       if (!p) return;
                       tasks.to(p, {.xScale = -kPulse,
                                    .yScale = -kPulse,
                                    .time = kPulseHalfMs,
                                    .delta = true,
                                    .onComplete = [done](auto&) {
                                      if (done) done();
                                    }});
                     }});
}

}  // namespace app
