#pragma once
// The coloured train's round controller: a train of an engine and three coaches of three
// colours rolls in from the right and parks; three objects of those colours pop in above it;
// the child drags each into the coach of its colour. With all three aboard, a burst of
// confetti and the children's cheer send the train off to the left, and the round is won.
// It sits at the screen centre; positions are relative to it, y downwards.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/RoundController.hpp"
#include "app/sceneWidgets/TrainAdventure/TrainPieces.hpp"

namespace app {

class ConfettiParticles;

struct ColouredTrainControllerDef {
  RoundControllerDef round;
  ItemDataTable data;  // ColouredTrainData; empty: the shipped table
};

class ColouredTrainController : public RoundController {
 public:
  static constexpr float kTolerance = 75;
  static constexpr float kWaitingX = 1300;   // the train layer's x out of sight to the right
  static constexpr float kWheelTurn = 1000;  // degrees
  static constexpr const char* kData = "sceneWidgets/TrainAdventure/ColouredTrainData.json";

  static std::shared_ptr<ColouredTrainController> init(const WidgetContext& context,
                                                       ColouredTrainControllerDef def);

  void start() override;
  // Every further round: the build and the train's arrival.
  void restart();
  void nextRound() override { restart(); }

  void generateTrain();
  void callEngine();
  void callBogies(float degrees);

  const std::vector<std::shared_ptr<TrainBogy>>& bogies() const { return bogies_; }
  const std::vector<std::shared_ptr<ColouredObject>>& objects() const { return objects_; }
  const std::shared_ptr<engine::Group>& trainLayer() const { return trainLayer_; }
  const std::shared_ptr<ConfettiParticles>& effects() const { return effects_; }
  const ItemDataTable& data() const { return data_; }

 private:
  ColouredTrainController(const WidgetContext& context, ColouredTrainControllerDef def);
  void stopContent() override;
  void getTrainOnScreen();
  void moveColouredObjectOnScreen();
  void opening();
  void picked(DragPiece& p);
  void moved(DragPiece& p);
  void dropped(DragPiece& p, DragTarget* t);
  void endOfRound();
  void moveTrainOut();
  void clearRound();
  ConfettiParticles& effects();

  ItemDataTable data_;
  DragToTarget drag_;
  std::shared_ptr<engine::Group> trainLayer_, objectsLayer_;
  std::shared_ptr<Train> engine_;
  std::shared_ptr<ConfettiParticles> effects_;
  std::vector<std::shared_ptr<TrainBogy>> bogies_;
  std::vector<std::shared_ptr<ColouredObject>> objects_;
};

}  // namespace app
