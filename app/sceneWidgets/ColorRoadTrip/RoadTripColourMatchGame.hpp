#pragma once
// The road trip's round controller: three kids of different colours wait on a bench, a van of
// one of their colours drives in, and the child drags the kid of that colour into it; the van
// bounces and drives off with the kid, and the round is won. The next round brings a kid of a
// new colour to the free place and the next van. It stays at the content origin and owns the
// inner controller, which holds the kids, the vans and their touches; this decides each drop.

#include <memory>

#include "app/sceneWidgets/ColorRoadTrip/ColouredController.hpp"
#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/RoundController.hpp"

namespace app {

class HintHand;

struct RoadTripColourMatchGameDef {
  RoundControllerDef round;
  ItemDataTable data;  // ColoursData; empty: the shipped table
};

class RoadTripColourMatchGame : public RoundController {
 public:
  static constexpr const char* kData = "sceneWidgets/ColorRoadTrip/ColoursData.json";
  static constexpr engine::Ms kFirstGateMs = 2300;

  static std::shared_ptr<RoadTripColourMatchGame> init(const WidgetContext& context,
                                                       RoadTripColourMatchGameDef def);

  void start() override;
  void playNextLevel();
  void nextRound() override { playNextLevel(); }
  void setToucState(bool open) { setTouchState(open); }

  // Null when the table had fewer than the bench's three usable records.
  ColouredController* inner() const { return inner_.get(); }
  const std::shared_ptr<HintHand>& hintHand() const { return hand_; }

 private:
  RoadTripColourMatchGame(const WidgetContext& context, RoadTripColourMatchGameDef def);
  void stopContent() override;
  void onInner(const PhaseEvent& e);
  void nextBus();
  void busArrived();
  void kidMoved(Kid& k);
  void kidDropped(Kid& k);
  void withdrawHand();

  std::shared_ptr<ColouredController> inner_;
  std::shared_ptr<HintHand> hand_;
  engine::TimerHandle timer_;
  bool firstBus_ = true;
};

}  // namespace app
