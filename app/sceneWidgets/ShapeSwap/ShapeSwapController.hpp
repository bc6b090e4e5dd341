#pragma once
// Shape swap's round controller: a bus drives in with five different shapes in its windows, a
// board drops with three big shapes of those five, and the child drags each big shape onto the
// window of the same shape. Each shape placed is one round; the first two placed are replaced on
// the board by the two shapes still waiting, in their order. After the fifth the board and the
// bus leave, and the visit has nothing more to offer: a further level ends it at the menu. The
// controller stands at the content origin, so its positions are screen coordinates.

#include <deque>
#include <memory>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/RoundController.hpp"
#include "app/sceneWidgets/ShapeSwap/ShapeSwapPieces.hpp"

namespace app {

class ConfettiParticles;

struct ShapeSwapControllerDef {
  RoundControllerDef round;
  ItemDataTable data;  // ShapeSwapData; empty: the shipped table
};

class ShapeSwapController : public RoundController {
 public:
  static constexpr const char* kData = "sceneWidgets/ShapeSwap/ShapeSwapData.json";
  static constexpr float kTolerance = 50;
  static constexpr int kWindows = 5, kBoardPlaces = 3;
  static constexpr engine::Ms kFirstGateMs = 1850;

  static std::shared_ptr<ShapeSwapController> init(const WidgetContext& context, ShapeSwapControllerDef def);

  void start() override;
  // Opens the gate for the next shape; after the fifth there is none, and the visit ends.
  void playNextLevel();
  void nextRound() override { playNextLevel(); }

  // The windows left to right, the big shapes in building order, and those still waiting.
  const std::vector<std::shared_ptr<ShapesQuestion>>& windows() const { return windows_; }
  const std::vector<std::shared_ptr<ShapesAnswer>>& shapes() const { return shapes_; }
  const std::deque<std::shared_ptr<ShapesAnswer>>& queue() const { return queue_; }
  int placed() const { return placed_; }
  const std::shared_ptr<engine::Group>& busLayer() const { return busLayer_; }
  const std::shared_ptr<engine::Image>& board() const { return board_; }

 private:
  ShapeSwapController(const WidgetContext& context, ShapeSwapControllerDef def);
  void stopContent() override;
  void moveBusOnScreen(std::function<void()> arrived);
  void showQuestions(std::function<void()> done);
  void moveAnswerBoardOnScreen();
  void moveAnswerImagOnBoard();
  void picked(DragPiece& p);
  void dropped(DragPiece& p, DragTarget* t);
  void hideCQuestion(ShapesQuestion& window);
  void newAnswerImgOnBoard(float x, float y, int place);
  void shrinkBus(std::function<void()> done);
  void moveBoardToBack();
  void moveBusOut();
  ConfettiParticles& confetti();

  ItemDataTable data_;
  DragToTarget drag_;
  std::shared_ptr<engine::Group> busLayer_;
  std::shared_ptr<ShapeSwapBus> bus_;
  std::shared_ptr<engine::Image> board_;
  std::shared_ptr<ConfettiParticles> confetti_;
  std::vector<std::shared_ptr<ShapesQuestion>> windows_;
  std::vector<std::shared_ptr<ShapesAnswer>> shapes_;
  std::deque<std::shared_ptr<ShapesAnswer>> queue_;
  int placed_ = 0;
};

}  // namespace app
