#pragma once
// `sceneWidgets.FunPuzzle.PuzzleController`: one batch of a picture-puzzle level. Its group lies
// at the screen centre and holds, bottom to top, the silhouettes, the board with the pieces, and
// the circle bursts. start() fades the silhouettes in and reports "play_instruction";
// moveAnswerOnScreeen() slides the board down from above the top edge with the current piece on
// it, and the gate opens when the piece has arrived. The child drags the piece onto its own
// silhouette (centres strictly within 50 in x and in y): it fills the silhouette with the
// thing's picture, a burst and a pulse, and the next piece comes; anywhere else it flies back
// to the board. After the last pulse the batch reports "move_Remaining_Obj" and its board goes,
// while its filled pictures stay.
//
// The gate admits one drag at a time, only of the piece on the board: touches while a piece
// slides in or flies back are left unhandled. Ids: "piece_<stem>", "silhouette_<stem>",
// "puzzle_board".

#include <memory>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/FunPuzzle/Data.hpp"
#include "app/sceneWidgets/FunPuzzle/PuzzleAnswer.hpp"
#include "app/sceneWidgets/FunPuzzle/PuzzleQuestion.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

class CirclesCirculerAnimation;
struct WidgetContext;

struct PuzzleControllerDef {
  std::vector<PuzzleThing> data;  // the batch's things
  PhaseCallback callback{};
};

class PuzzleController : public WidgetGroup {
 public:
  static constexpr const char* kPlayInstruction = "play_instruction";
  static constexpr const char* kMoveRemainingObj = "move_Remaining_Obj";
  static constexpr const char* kBoard = "assets/shape_puzzle/board.png";
  static constexpr float kBoardSize = 200;
  static constexpr float kBoardUpY = -100, kBoardDownY = 100;  // screen y of the board's centre
  static constexpr engine::Ms kSlideMs = 200;
  static constexpr float kTolerance = 50;
  static constexpr int kBurstCircles = 25;

  static std::shared_ptr<PuzzleController> init(const WidgetContext& context, PuzzleControllerDef def);

  // Registers the silhouettes as the drop targets and fades them in.
  void start() override;
  // Delivers the current piece, while one is left.
  void moveAnswerOnScreeen();
  void activateTouchState(bool open) { touchOpen_ = open && !stopped_; }
  void moveBoardOutOfScreen();
  void moveBoardOnScreen();
  void stopBoardTrans();
  void stop() override;

  bool touchOpen() const { return touchOpen_; }
  // In the batch's one random order, which is also the order of delivery.
  const std::vector<std::shared_ptr<PuzzleQuestion>>& questions() const { return questions_; }
  const std::vector<std::shared_ptr<PuzzleAnswer>>& answers() const { return answers_; }
  const std::vector<PuzzleThing>& things() const { return things_; }
  const std::shared_ptr<engine::Image>& board() const { return board_; }
  // The number of the piece now on (or coming to) the board, from 1; past the last when done.
  int current() const { return current_; }
  int placed() const { return placed_; }

 private:
  PuzzleController(const WidgetContext& context, PuzzleControllerDef def);
  void report(const char* phase);
  void picked(DragPiece& p);
  void dropped(DragPiece& p, DragTarget* t);
  void hideCQuestion(PuzzleAnswer& piece, PuzzleQuestion& target);
  float localY(float screenY) const;

  const WidgetContext& context_;
  PhaseCallback callback_;
  std::vector<PuzzleThing> things_;  // by index - 1
  DragToTarget drag_;
  std::shared_ptr<engine::Group> questionLayer_, boardLayer_;
  std::shared_ptr<engine::Image> board_;
  std::shared_ptr<CirclesCirculerAnimation> circles_;
  std::vector<std::shared_ptr<PuzzleQuestion>> questions_;
  std::vector<std::shared_ptr<PuzzleAnswer>> answers_;
  engine::TransitionHandle boardMove_;
  int current_ = 1;
  int placed_ = 0;
  bool touchOpen_ = false;
  bool stopped_ = false;
};

}  // namespace app
