#pragma once
// The pair puzzle's round controller, a toy factory. Eight toys drawn from the list ride a belt
// from left to right and come round again; a board below holds three pictures of those toys, and
// five more wait below the screen. The child drags a board picture onto the same toy while that
// toy is on the belt's open stretch: the picture is placed as soon as it is over its toy, even
// while still held, and that pair is one round. Placing stops the belt, the pair fades in a burst
// of circles, and the next round runs the same belt on with the slot refilled from the queue.
// After the eighth pair nothing is left to play: a further round leaves for the menu.
//
// It stands at the screen centre; positions are relative to it, y downwards. Layers, bottom to
// top: the conveyor (machine, belt, the riding toys), the conveyor machine that hides the toys'
// starting point, the board, the circles, the board pictures.
//
// The belt is a per-frame step: every toy moves one step, then every held picture is tested
// against every matchable toy (tolerance 50 on each axis, its own toy only). The toys count the
// frames the belt has run, so a pause (a placing, a stop) freezes them where they are.

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/PairPuzzle/PairPuzzleAnswer.hpp"
#include "app/sceneWidgets/PairPuzzle/PairPuzzleQuestion.hpp"
#include "app/sceneWidgets/RoundController.hpp"
#include "engine/core/Runtime.hpp"

namespace app {

class CirclesCirculerAnimation;

struct PuzzlePairControllerDef {
  RoundControllerDef round;
  ItemDataTable data;  // the toy list; empty: the shipped one
};

class PuzzlePairController : public RoundController {
 public:
  static constexpr float kTolerance = 50;
  static constexpr int kRiders = 8, kSlots = 3;
  static constexpr float kSlotX[kSlots] = {-150, 20, 190};
  static constexpr int kBurstCircles = 25;

  static std::shared_ptr<PuzzlePairController> init(const WidgetContext& context,
                                                    PuzzlePairControllerDef def);

  // The first call fills the board and starts the belt; later calls do nothing.
  void start() override;
  // The first three pictures onto the slots at once; the other five wait in the queue.
  void moveAnswerImagOnBoard();
  // Runs the belt: the first time with the instruction, the gate opening when it has ended; later
  // with the gate open at once. With every pair placed there is nothing to play, and the
  // controller reports "no_round".
  void startConveyor();
  void nextRound() override { startConveyor(); }
  // Stops the per-frame step: the toys freeze and their frame counts stop.
  void pauseConveyor();
  // The queue's first picture glides up to the slot.
  void newAnswerImgOnBoard(float x, float y);

  bool beltRunning() const { return frame_.has_value(); }
  // Frames the belt has run in this visit.
  int beltFrames() const { return beltFrames_; }
  const std::vector<std::shared_ptr<PairPuzzleQuestion>>& questions() const { return questions_; }
  const std::vector<std::shared_ptr<PairPuzzleAnswer>>& answers() const { return answers_; }
  const std::deque<std::shared_ptr<PairPuzzleAnswer>>& queue() const { return queue_; }
  const std::shared_ptr<engine::Group>& conveyor() const { return conveyor_; }
  const std::shared_ptr<CirclesCirculerAnimation>& circles() const { return circles_; }
  int placed() const { return placed_; }
  // The y of the board's slots.
  float slotY() const;

 private:
  PuzzlePairController(const WidgetContext& context, PuzzlePairControllerDef def);
  void stopContent() override;
  void step();
  // The toy this held picture is over and may be placed on, if any.
  PairPuzzleQuestion* placeFor(const PairPuzzleAnswer& a) const;
  void place(DragPiece& p, PairPuzzleQuestion& q);
  void picked(DragPiece& p);
  void dropped(DragPiece& p);

  ItemDataTable data_;
  DragToTarget drag_;
  std::shared_ptr<engine::Group> conveyor_;
  std::shared_ptr<CirclesCirculerAnimation> circles_;
  std::vector<std::shared_ptr<PairPuzzleQuestion>> questions_;
  std::vector<std::shared_ptr<PairPuzzleAnswer>> answers_;
  std::deque<std::shared_ptr<PairPuzzleAnswer>> queue_;
  std::optional<engine::FrameListenerId> frame_;
  bool built_ = false;
  bool isGameStarted_ = false;
  bool introPlayed_ = false;
  int beltFrames_ = 0;
  int placed_ = 0;
};

}  // namespace app
