/*
 * Wraps one draggable toy picture in a group and gives it its glides and fades, each handed to the
 * task runner as a single transition. The controller decides when they run and where they lead;
 * this code keeps no track of a glide under way. Two of the glides carry a completion callback,
 * which the controller uses to go on with the round.
 */
#include "app/sceneWidgets/PairPuzzle/PairPuzzleAnswer.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

namespace {
// Calling an empty std::function throws, so a glide started without a callback must pass through
// this check when it ends.
void call(const std::function<void()>& f) {
  if (f) f();
}
}  // namespace

std::shared_ptr<PairPuzzleAnswer> PairPuzzleAnswer::init(const WidgetContext& context,
                                                         PairPuzzleAnswerDef def) {
  return std::shared_ptr<PairPuzzleAnswer>(new PairPuzzleAnswer(context, std::move(def)));
}

PairPuzzleAnswer::PairPuzzleAnswer(const WidgetContext& context, PairPuzzleAnswerDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  // Reads def_ rather than def, whose contents have already been moved into the member.
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
}

void PairPuzzleAnswer::moveAnsOnRightPos(float px, float py, std::function<void()> onDone) {
  tasks().to(
      shared_from_this(),
      {.x = px, .y = py, .time = 400, .onComplete = [onDone = std::move(onDone)](auto&) { call(onDone); }});
}

// Only the alpha changes: the picture stays in its group, and isPlaced is what keeps it out of
// later matching.
void PairPuzzleAnswer::cAnsObjHide() {
  tasks().to(shared_from_this(), {.alpha = 0, .time = 700});
}

void PairPuzzleAnswer::moveRemainingAnsOnBoard(float px, float py) {
  tasks().to(shared_from_this(), {.x = px, .y = py, .time = 500});
}

void PairPuzzleAnswer::moveAnswerImgBack(float px, float py, std::function<void()> onDone) {
  tasks().to(shared_from_this(), {.x = px,
                                  .y = py,
                                  .xScale = 1,
                                  .yScale = 1,
                                  .time = 350,
                                  .onComplete = [onDone = std::move(onDone)](auto&) { call(onDone); }});
}

}  // namespace app
