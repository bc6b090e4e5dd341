/*
 * Plays a batch of puzzle things one piece at a time. start() shows the silhouettes and reports,
 * but delivers nothing: the first moveAnswerOnScreeen() has to come from outside. After that the
 * chain drives itself, since a correct drop leads through hideCQuestion() to a pulse whose end
 * delivers the next piece or reports that the batch is done. A thing's index, counted from 1, ties
 * together its data, silhouette and piece whatever the random order.
 */
#include "app/sceneWidgets/FunPuzzle/PuzzleController.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/RoundController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/CirclesCirculerAnimation.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

std::shared_ptr<PuzzleController> PuzzleController::init(const WidgetContext& context,
                                                         PuzzleControllerDef def) {
  return std::shared_ptr<PuzzleController>(new PuzzleController(context, std::move(def)));
}

PuzzleController::PuzzleController(const WidgetContext& context, PuzzleControllerDef def)
    : WidgetGroup(context.runtime),
      context_(context),
      callback_(std::move(def.callback)),
      things_(std::move(def.data)),
      drag_(context.touch, {.tolerance = kTolerance,
                            .gateOpen = [this] { return touchOpen_; },
                            .onPick = [this](DragPiece& p) { picked(p); },
                            .onDrop = [this](DragPiece& p, DragTarget* t) { dropped(p, t); }}) {
  id = "puzzle_batch";
  questionLayer_ = engine::make<engine::Group>(this);
  boardLayer_ = engine::make<engine::Group>(this);
  circles_ = CirclesCirculerAnimation::multipleInit(context);
  insert(circles_);

  board_ = engine::make<engine::Image>(boardLayer_.get(), kBoard, kBoardSize, kBoardSize);
  board_->id = "puzzle_board";
  board_->setPosition(0, localY(kBoardUpY));

  const int n = static_cast<int>(things_.size());
  // With an order of 3, 1, 2 the first silhouette and the first piece both come from things_[2]
  // and carry index 3. Both loops use this one order, so equal positions in questions_ and
  // answers_ mean the same thing.
  const std::vector<int> order = n > 0 ? context.utility.getRandomArray(n, n) : std::vector<int>{};
  for (int index : order) {
    const PuzzleThing& t = things_[static_cast<size_t>(index - 1)];
    auto q = PuzzleQuestion::init(context, {.data = t.questionImg, .index = index});
    q->id = "silhouette_" + t.stem();
    const engine::Point at = t.positionFactor();
    q->setPosition(at.x, at.y);
    q->xScale = q->yScale = t.scale;
    questionLayer_->insert(q);
    questions_.push_back(q);
  }
  for (int index : order) {
    const PuzzleThing& t = things_[static_cast<size_t>(index - 1)];
    auto a = PuzzleAnswer::init(context, {.data = t.answerImg, .cAnsImgindex = index});
    a->id = "piece_" + t.stem();
    // The pieces wait hidden where the raised board is, so a delivered piece starts level with it.
    a->setPosition(0, localY(kBoardUpY));
    a->makeObjInvisible();
    boardLayer_->insert(a);
    answers_.push_back(a);
  }
}

float PuzzleController::localY(float screenY) const {
  // The group's origin is the screen centre, so a screen y is shifted by _h: with _h = 160, y 100
  // becomes -60.
  return screenY - context_.geometry._h;
}

void PuzzleController::report(const char* phase) {
  if (stopped_ || !callback_) return;
  callback_(PhaseEvent{phase, this});
}

void PuzzleController::start() {
  if (stopped_) return;
  // The index as text is the matching key; moveAnswerOnScreeen() registers the piece under the
  // same one.
  for (auto& q : questions_) drag_.addTarget(q, std::to_string(q->index()), q->picture().get());
  // With no silhouettes there is no fade to report from, so the report is made directly. This also
  // keeps size() - 1 below from wrapping round.
  if (questions_.empty()) {
    report(kPlayInstruction);
    return;
  }
  const size_t last = questions_.size() - 1;
  for (size_t i = 0; i < questions_.size(); ++i)
    questions_[i]->showCQuestionImage([this, isLast = i == last] {
      if (isLast) report(kPlayInstruction);
    });
}

void PuzzleController::moveAnswerOnScreeen() {
  if (stopped_ || current_ < 1 || current_ > static_cast<int>(answers_.size())) return;
  std::shared_ptr<PuzzleAnswer> piece = answers_[static_cast<size_t>(current_ - 1)];
  piece->makeObjVisible();
  // A piece becomes draggable on delivery, not in the constructor, so pieces still waiting cannot
  // be picked.
  if (!drag_.pieceOf(piece.get()))
    drag_.addPiece(piece, std::to_string(piece->cAnsImgindex()), piece->picture().get());
  // Piece and board cover the same distance in the same time and so appear to move as one. The
  // gate opens when the piece arrives.
  piece->moveAnsOnScreen(kSlideMs, piece->x, localY(kBoardDownY), [this](bool) { activateTouchState(true); });
  moveBoardOnScreen();
}

void PuzzleController::moveBoardOnScreen() {
  // Cancelling the earlier move first keeps two transitions from driving the board's y at once,
  // for instance when a drop follows a pick within 200 ms.
  stopBoardTrans();
  boardMove_ = tasks().to(board_, {.y = localY(kBoardDownY), .time = kSlideMs});
}

void PuzzleController::moveBoardOutOfScreen() {
  stopBoardTrans();
  boardMove_ = tasks().to(board_, {.y = localY(kBoardUpY), .time = kSlideMs});
}

void PuzzleController::stopBoardTrans() {
  if (boardMove_) boardMove_->cancel();
  boardMove_.reset();
}

void PuzzleController::picked(DragPiece& p) {
  auto* piece = static_cast<PuzzleAnswer*>(p.object.get());
  piece->isFocus = true;
  moveBoardOutOfScreen();
  // The piece takes the scale of its silhouette while it is dragged; moveBack() returns it to 1
  // after a miss.
  const float s = things_[static_cast<size_t>(piece->cAnsImgindex() - 1)].scale;
  piece->xScale = piece->yScale = s;
}

void PuzzleController::dropped(DragPiece& p, DragTarget* t) {
  // After a miss the gate opens when the piece is back; after a hit it stays closed until the next
  // piece has arrived.
  activateTouchState(false);
  auto piece = std::static_pointer_cast<PuzzleAnswer>(p.object);
  piece->isFocus = false;
  if (!t) {
    if (context_.sounds) context_.sounds->playSFX("wrong");
    moveBoardOnScreen();
    piece->moveBack([this] { activateTouchState(true); });
    return;
  }
  p.placed = true;
  // Runs before the piece is stopped and removed, because it reads the piece's index. The pulse it
  // starts uses the controller's own tasks, so stopping the piece does not end it.
  hideCQuestion(*piece, *static_cast<PuzzleQuestion*>(t->object.get()));
  if (context_.sounds) context_.sounds->playSFX("correct");
  piece->stop();
  piece->removeSelf();
}

void PuzzleController::hideCQuestion(PuzzleAnswer& piece, PuzzleQuestion& target) {
  const PuzzleThing& t = things_[static_cast<size_t>(piece.cAnsImgindex() - 1)];
  const ImageSpec& filled = t.filledImg();
  auto picture = engine::make<engine::Image>(questionLayer_.get(), filled.path, filled.width, filled.height);
  picture->id = "filled_" + t.stem();
  picture->setPosition(target.x, target.y);
  picture->xScale = picture->yScale = t.scale;
  circles_->toFront();
  circles_->start({.numOfCircle = kBurstCircles, .x = target.x, .y = target.y, .onComplete = {}});
  target.disapperQuestion();
  PuzzleAnswer::animatePuzzleObject(tasks(), picture, [this] {
    ++placed_;
    // In a batch of three, the first two pulses deliver another piece and the third ends the
    // batch.
    if (placed_ >= static_cast<int>(answers_.size())) {
      // The pick may have left the board moving upwards, so that transition is cancelled before
      // the board is removed.
      stopBoardTrans();
      board_->removeSelf();
      report(kMoveRemainingObj);
      return;
    }
    ++current_;
    moveAnswerOnScreeen();
  });
}

void PuzzleController::stop() {
  // Set first, so that a callback arriving during the teardown can neither report a phase nor open
  // the gate again.
  stopped_ = true;
  touchOpen_ = false;
  drag_.cancel();
  stopBoardTrans();
  if (circles_) circles_->stop();
  stopWidgetsUnder(*this);
  WidgetGroup::stop();
}

}  // namespace app
