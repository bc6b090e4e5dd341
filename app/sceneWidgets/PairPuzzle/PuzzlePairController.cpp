/*
 * Builds the belt and the board once, then runs rounds on them. A frame listener moves the toys
 * and tests the held picture; a hit there or at a release goes to place(), which shuts the touch
 * gate, stops the belt and starts a chain of glide, fade and burst. The end of the burst reports
 * the next round, and startConveyor() then opens the gate and sets the belt going again. The gate,
 * the frame listener and the placed count are the state these steps share, so each path that shuts
 * the gate relies on a later callback or round to open it.
 */
#include "app/sceneWidgets/PairPuzzle/PuzzlePairController.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/PairPuzzle/Data.hpp"
#include "app/utilities/CirclesCirculerAnimation.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

std::shared_ptr<PuzzlePairController> PuzzlePairController::init(const WidgetContext& context,
                                                                 PuzzlePairControllerDef def) {
  return std::shared_ptr<PuzzlePairController>(new PuzzlePairController(context, std::move(def)));
}

PuzzlePairController::PuzzlePairController(const WidgetContext& context, PuzzlePairControllerDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data.empty() ? PairPuzzleData::load(context) : std::move(def.data)),
      drag_(context.touch, {.tolerance = kTolerance,
                            .gateOpen = [this] { return touchOpen(); },
                            // The board pictures never claim a touch.
                            .consumeWhileOpen = false,
                            .onPick = [this](DragPiece& p) { picked(p); },
                            .onDrop = [this](DragPiece& p, DragTarget*) { dropped(p); }}) {
  id = "pair_puzzle";
  // Leaves built_ false and circles_ null, which is why start(), startConveyor() and stopContent()
  // test for them.
  if (data_.size() < static_cast<size_t>(kRiders)) {
    engine::consoleLine("pair puzzle: fewer than eight usable toys; no belt can be built");
    return;
  }
  const Geometry& g = context.geometry;
  Utility& u = context.utility;
  const std::vector<int> ride = u.getRandomArray(kRiders, static_cast<int>(data_.size()));

  conveyor_ = engine::make<engine::Group>(this);
  conveyor_->id = "conveyor";
  auto machine =
      engine::make<engine::Image>(conveyor_.get(), "assets/pair_puzzle/additional_machine.png", 265, 510);
  machine->id = "additional_machine";
  machine->setPosition(0, -90);
  auto belt = engine::make<engine::Image>(conveyor_.get(), "assets/pair_puzzle/conveyor_belt.png", 1440, 175);
  belt->id = "conveyor_belt";
  belt->setPosition(30, 95);
  for (int i = 1; i <= kRiders; ++i) {
    const int toy = ride[static_cast<size_t>(i - 1)];
    const ItemRecord& r = data_.at(toy);
    auto q = PairPuzzleQuestion::init(context,
                                      {.data = r.questionImg, .index = toy, .place = i, .riders = kRiders});
    q->id = "question_" + PairPuzzleData::stem(r);
    conveyor_->insert(q);
    questions_.push_back(q);
  }
  auto front = engine::make<engine::Image>(this, "assets/pair_puzzle/conveyor_machine.png", 225, 400);
  front->id = "conveyor_machine";
  front->setPosition(-580, -21);
  auto board = engine::make<engine::Image>(this, "assets/pair_puzzle/board.png", 580, 160);
  board->id = "pair_board";
  board->setPosition(0, g._h - 105);
  circles_ = CirclesCirculerAnimation::multipleInit(context);
  insert(circles_);

  // The same eight toys in a new order: each board picture has its partner on the belt, but the
  // board does not give away the ride order.
  std::vector<int> order = ride;
  u.shuffleTable(order);
  for (int toy : order) {
    const ItemRecord& r = data_.at(toy);
    auto a = PairPuzzleAnswer::init(context, {.data = r.answerImg, .cAnsIndex = toy, .voiceKey = r.voiceKey});
    a->id = "answer_" + PairPuzzleData::stem(r);
    a->setPosition(0, g._h + 100);
    insert(a);
    answers_.push_back(a);
    // Pictures start out of play below the screen; they become draggable only when given a slot,
    // by the first fill or by a refill.
    drag_.addPiece(a, std::to_string(toy), a->picture().get()).inPlay = false;
  }
  built_ = true;
}

float PuzzlePairController::slotY() const {
  return context().geometry._h - 113;
}

void PuzzlePairController::start() {
  if (isGameStarted_) return;
  isGameStarted_ = true;
  if (!built_) {
    // The report goes through a zero timer, so it does not run inside the caller's start().
    tasks().timer(0, [this] { reportNoRound(); });
    return;
  }
  moveAnswerImagOnBoard();
  startConveyor();
}

void PuzzlePairController::moveAnswerImagOnBoard() {
  queue_.clear();
  for (size_t k = 0; k < answers_.size(); ++k) {
    auto& a = answers_[k];
    if (k < static_cast<size_t>(kSlots)) {
      a->setPosition(kSlotX[k], slotY());
      a->setScale(1);
      if (DragPiece* p = drag_.pieceOf(a.get())) p->inPlay = true;
    } else {
      queue_.push_back(a);
    }
  }
}

void PuzzlePairController::startConveyor() {
  if (stopped() || !built_) return;
  // placed_ rises by one for each pair, so after the eighth the count equals the eight answers and
  // the round ends here, before the gate or the belt is touched.
  if (placed_ >= static_cast<int>(answers_.size())) {
    // Every pair is placed: a further round has no picture to offer.
    engine::consoleLine("pair puzzle: every pair is placed; the visit ends");
    reportNoRound();
    return;
  }
  if (!introPlayed_) {
    introPlayed_ = true;
    // Any end of the instruction opens the gate: played out, cut, or without a sound file.
    playInstruction("move_into_toy_factory", [this](const engine::SoundCompletion&) { setTouchState(true); });
  } else {
    setTouchState(true);
  }
  // Outside the instruction's callback, so the toys already ride while the voice speaks and the
  // gate is still shut. The test on frame_ prevents a second listener, which would step the belt
  // twice a frame.
  if (!frame_) frame_ = tasks().everyFrame([this](engine::Ms) { step(); });
}

void PuzzlePairController::pauseConveyor() {
  if (!frame_) return;
  tasks().removeFrameListener(*frame_);
  // Clearing the id is what lets startConveyor() register a new listener and makes a second pause
  // harmless.
  frame_.reset();
}

void PuzzlePairController::step() {
  ++beltFrames_;
  // Toys move before the test, so a held picture is compared with where they stand in this frame,
  // even if the finger is still.
  for (auto& q : questions_) q->moveCQuestionNext();
  for (auto& p : drag_.pieces()) {
    auto* a = static_cast<PairPuzzleAnswer*>(p->object.get());
    if (!p->isFocus || a->isPlaced) continue;
    if (PairPuzzleQuestion* q = placeFor(*a)) {
      place(*p, *q);
      // place() has cancelled the drag and stopped the belt, so the loop ends here; one frame
      // places at most one pair.
      return;
    }
  }
}

// The toy must be in its open window, share the list index and have its centre within 50 units.
// Being over another toy is no match, and nullptr means keep dragging or, at a release, glide
// back.
PairPuzzleQuestion* PuzzlePairController::placeFor(const PairPuzzleAnswer& a) const {
  for (auto& q : questions_)
    if (q->isCQShowned() && q->index() == a.cAnsIndex() &&
        DragToTarget::centresWithin(*a.picture(), *q->picture(), kTolerance))
      return q.get();
  return nullptr;
}

void PuzzlePairController::picked(DragPiece& p) {
  auto* a = static_cast<PairPuzzleAnswer*>(p.object.get());
  a->setPickedState(true);
  a->toFront();
  a->setScale(1.1f);
  if (!a->voiceKey().empty()) playInstruction(a->voiceKey());
}

// The drag rule's own target is ignored, because the targets here move; placeFor() judges the
// release instead.
void PuzzlePairController::dropped(DragPiece& p) {
  auto a = std::static_pointer_cast<PairPuzzleAnswer>(p.object);
  a->setPickedState(false);
  // A release over its own toy places it, as the next frame would have.
  if (PairPuzzleQuestion* q = a->isPlaced ? nullptr : placeFor(*a)) {
    place(p, *q);
    return;
  }
  // The gate stays shut until the 350 ms glide has ended, so the picture cannot be picked up again
  // on its way back.
  setTouchState(false);
  playSFX("wrong");
  a->setScale(1);
  a->moveAnswerImgBack(p.startX, p.startY, [this] { setTouchState(true); });
}

// Reached from step() while the picture is held, or from dropped() at a release. The placed flags
// are set first, so that neither path can match the picture again. The gate shut here is opened by
// startConveyor() in the next round.
void PuzzlePairController::place(DragPiece& p, PairPuzzleQuestion& q) {
  auto a = std::static_pointer_cast<PairPuzzleAnswer>(p.object);
  auto question = std::static_pointer_cast<PairPuzzleQuestion>(q.shared_from_this());
  a->isPlaced = true;
  p.placed = true;
  ++placed_;
  setTouchState(false);
  a->setScale(1);
  // The toy's position is in the conveyor's units, so the conveyor's offset is added to reach the
  // controller's. The target can be fixed now because the belt is paused below and the toy stands
  // still during the glide. The captured pointers keep both pictures alive until it ends.
  a->moveAnsOnRightPos(q.x + conveyor_->x, q.y + conveyor_->y, [this, a, question] {
    playSFX("correct");
    question->cQObjHide();
    a->cAnsObjHide();
    circles_->start({.numOfCircle = kBurstCircles, .x = a->x, .y = a->y, .onComplete = tasks().guard([this] {
                       reportNextRound();
                     })});
    // The circles were inserted before the board pictures and would otherwise burst beneath them.
    circles_->toFront();
  });
  newAnswerImgOnBoard(p.startX, p.startY);
  // The drag ends as at a release: the finger no longer moves the placed picture.
  drag_.cancel();
  a->setPickedState(false);
  pauseConveyor();
}

void PuzzlePairController::newAnswerImgOnBoard(float x, float y) {
  // Five pictures wait at first, so the first five placings refill their slot; from the sixth on
  // the slot stays bare.
  if (queue_.empty()) return;
  std::shared_ptr<PairPuzzleAnswer> next = queue_.front();
  queue_.pop_front();
  next->setScale(1);
  next->moveRemainingAnsOnBoard(x, y);
  if (DragPiece* p = drag_.pieceOf(next.get())) p->inPlay = true;
}

void PuzzlePairController::stopContent() {
  pauseConveyor();
  drag_.cancel();
  // Null when the belt was not built for lack of toys.
  if (circles_) {
    circles_->stop();
    circles_->removeSelf();
  }
}

}  // namespace app
