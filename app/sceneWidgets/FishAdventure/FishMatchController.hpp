#pragma once
// The fish adventure's round controller: three baskets of three colours drawn afresh each round
// stand at the bottom of the sea, five to eight fish of those colours swim about (every basket
// gets at least one), and the child drags each fish into the basket of its colour. It sits at
// the screen centre; positions are relative to it, y downwards.
//
// Layers, bottom to top: the baskets' front rims (hidden until a round's first fish is accepted)
// and the play layer (baskets, fish, bubbles). A sinking fish goes behind the front rims, which
// are raised over the play layer for it; a lifted fish raises the play layer again.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/FishAdventure/Basket.hpp"
#include "app/sceneWidgets/FishAdventure/Fish.hpp"
#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/RoundController.hpp"

namespace app {

class BubbleConfetti;

struct FishMatchControllerDef {
  RoundControllerDef round;
  ItemDataTable data;  // FishCollectionData; empty: the shipped table
};

class FishMatchController : public RoundController {
 public:
  static constexpr float kTolerance = 75;
  static constexpr float kFingerOffsetY = 33;  // the fish hangs this far below the finger
  static constexpr const char* kData = "sceneWidgets/FishAdventure/FishCollectionData.json";

  static std::shared_ptr<FishMatchController> init(const WidgetContext& context, FishMatchControllerDef def);

  // The intro, then the first round 1600 ms later.
  void start() override;
  // Builds and brings in a round.
  void generateFishes();
  void nextRound() override { generateFishes(); }

  const std::vector<std::shared_ptr<Fish>>& fishes() const { return fishes_; }
  const std::vector<std::shared_ptr<Basket>>& baskets() const { return baskets_; }
  const std::shared_ptr<engine::Group>& frontLayer() const { return frontLayer_; }
  const std::shared_ptr<engine::Group>& playLayer() const { return playLayer_; }
  const ItemDataTable& data() const { return data_; }
  const DragToTarget& drag() const { return drag_; }

 private:
  FishMatchController(const WidgetContext& context, FishMatchControllerDef def);
  void stopContent() override;
  void basketsIn();
  void picked(DragPiece& p);
  void moved(DragPiece& p);
  void dropped(DragPiece& p, DragTarget* t);
  void roundEndTest();
  void clearRound();

  ItemDataTable data_;
  DragToTarget drag_;
  std::shared_ptr<engine::Group> frontLayer_, playLayer_;
  std::shared_ptr<BubbleConfetti> bubbles_;
  std::vector<std::shared_ptr<Basket>> baskets_;
  std::vector<std::shared_ptr<Fish>> fishes_;
  std::vector<std::shared_ptr<engine::Image>> fronts_;
};

}  // namespace app
