/*
 * Moves one toy along the belt by counting calls, and opens and closes its matchable window as it
 * goes. The constructor derives the waiting time and the turning point from the ride place and the
 * number of riders; after that the controller calls the step once for each frame the belt runs.
 */
#include "app/sceneWidgets/PairPuzzle/PairPuzzleQuestion.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

std::shared_ptr<PairPuzzleQuestion> PairPuzzleQuestion::init(const WidgetContext& context,
                                                             PairPuzzleQuestionDef def) {
  return std::shared_ptr<PairPuzzleQuestion>(new PairPuzzleQuestion(context, std::move(def)));
}

PairPuzzleQuestion::PairPuzzleQuestion(const WidgetContext& context, PairPuzzleQuestionDef def)
    : WidgetGroup(context.runtime), index_(def.index), halfWidth_(def.data.width / 2) {
  picture_ = engine::make<engine::Image>(this, def.data.path, def.data.width, def.data.height);
  startCount = def.place;
  // Place 1 counts from 1 to 38 and first moves on call 37; place 2 counts from 2 to 76 and moves
  // on call 74. Neighbours thus start 37 frames, or 259 units, apart.
  randomStart = 38 * def.place;
  endRadius = 120.0f * static_cast<float>(def.riders);
  setPosition(kStartX, kStartY);
}

void PairPuzzleQuestion::moveCQuestionNext() {
  ++startCount;
  if (startCount < randomStart) return;
  x += moveSpeed;
  // With eight riders and a width of 140, passing 1030 sends the toy to -1030, so it is outside by
  // half its width at both ends.
  if (x > endRadius + halfWidth_) x = -(endRadius + halfWidth_);
  // The flag makes each crossing act once. From -571 the window opens at -396 after 25 steps and
  // closes at 640 after 173; between 385 and 640 neither branch runs, so the toy stays matchable.
  if (x >= kOpenFrom && x <= kOpenTo && !isCallBackExecuted) {
    isShown = true;
    isCallBackExecuted = true;
  } else if (x >= kCloseFrom && x <= kCloseTo && isCallBackExecuted) {
    isCallBackExecuted = false;
    isShown = false;
  }
}

void PairPuzzleQuestion::cQObjHide() {
  tasks().to(shared_from_this(), {.alpha = 0, .time = 700});
}

}  // namespace app
