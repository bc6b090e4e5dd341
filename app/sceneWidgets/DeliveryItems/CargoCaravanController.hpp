#pragma once
// The cargo counting, the second half of the car wash: the screen turns to a market, the clean
// van drives in, the child hears what to load, the door slides open and a board brings three
// items at a time; each item dragged into a free slot of the van shows and speaks the running
// count, from 1 to the number of items (5 to 9). With every slot full the door closes, the van
// drives off, the board rises, and the controller reports "van_moved_out_of_scene" once.
//
// A round controller without rounds: it sits at the screen centre and never reports
// "next_Round". Layers, bottom to top: the background (white cover, market), the numbers, and the
// content (van, board, items), raised over the numbers once the market is shown; a number being
// shown is raised over everything.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/DeliveryItems/DeliveryObjects.hpp"
#include "app/sceneWidgets/DeliveryItems/VanInMarket.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/RoundController.hpp"

namespace app {

struct CargoCaravanControllerDef {
  RoundControllerDef round;  // callBack
  ItemDataTable data{};      // empty: the shipped table
};

class CargoCaravanController : public RoundController {
 public:
  static constexpr float kTolerance = 50;
  static constexpr const char* kData = "sceneWidgets/DeliveryItems/data.json";
  static constexpr const char* kDone = "van_moved_out_of_scene";

  static std::shared_ptr<CargoCaravanController> init(const WidgetContext& context,
                                                      CargoCaravanControllerDef def);

  void start() override;
  void nextRound() override {}
  void setTouchStatus(bool open) { setTouchState(open); }

  int totalNum() const { return n_; }
  const ItemRecord& record() const { return record_; }
  // The count the next loaded item shows.
  int runningCount() const { return count_; }
  const std::shared_ptr<VanInMarket>& van() const { return van_; }
  const std::shared_ptr<engine::Image>& board() const { return board_; }
  const std::vector<std::shared_ptr<DeliveryObjects>>& items() const { return items_; }
  const std::vector<std::shared_ptr<NumberObject>>& numbers() const { return numbers_; }
  // The items waiting to come onto the board, in id order.
  const std::vector<std::shared_ptr<DeliveryObjects>>& queue() const { return queue_; }
  const std::shared_ptr<engine::Group>& contentLayer() const { return content_; }

 private:
  CargoCaravanController(const WidgetContext& context, CargoCaravanControllerDef def);
  void stopContent() override;
  void onVanReport(const PhaseEvent& e);
  void getShapeDropPosition(std::vector<VanSlot>& slots) { slots_ = &slots; }
  void arrived();
  void boardOnScreen();
  void spawnItemsOnScreen();
  void picked(DragPiece& p);
  void isItemDropPostionAvaiable(DragPiece& p);
  void spawnNewItemOnScreen(float x, float y);
  void showNumberImage(float x, float y, int count);
  void hideCItem(int id);
  void boardOutOfScreen();

  ItemDataTable data_;
  DragToTarget drag_;
  int n_ = 5;
  ItemRecord record_;
  int count_ = 1;
  std::shared_ptr<engine::Group> background_, numberLayer_, content_;
  std::shared_ptr<VanInMarket> van_;
  std::shared_ptr<engine::Image> board_;
  std::vector<std::shared_ptr<DeliveryObjects>> items_, queue_;
  std::vector<std::shared_ptr<NumberObject>> numbers_;
  std::vector<VanSlot>* slots_ = nullptr;
};

}  // namespace app
