#pragma once
// The car wash: the entry barrier rises, the muddy van drives in, the child soaps it with the
// brush, rinses it with the shower and dries it with the blower, stars sparkle on the clean van,
// the exit barrier rises and the van drives out; then the controller reports
// "move_in_market_scene". It sits at the screen centre; positions are relative to it.

#include <memory>

#include "app/sceneWidgets/CarWash/CarWashParts.hpp"
#include "app/sceneWidgets/RoundController.hpp"

namespace app {

class CarWashController : public RoundController {
 public:
  static constexpr const char* kDone = "move_in_market_scene";
  static std::shared_ptr<CarWashController> init(const WidgetContext& context, RoundControllerDef def);

  void start() override;
  void nextRound() override {}
  void openFirstBarroir();
  void openSecondBarroir();

  // The all-done queries; an empty list counts as done.
  bool isAllSurfSpwan() const;
  bool isAllSurfHided() const;
  bool isAllWaterHided() const;

  const std::shared_ptr<Van>& van() const { return van_; }
  const std::shared_ptr<WashBarrier>& entry() const { return entry_; }
  const std::shared_ptr<WashBarrier>& exitBarrier() const { return exit_; }
  const std::shared_ptr<WashingBrush>& brush() const { return brush_; }
  const std::shared_ptr<WaterShower>& shower() const { return shower_; }
  const std::shared_ptr<Blower>& blower() const { return blower_; }

 private:
  CarWashController(const WidgetContext& context, RoundControllerDef def);
  void stopContent() override;
  void onEvent(const PhaseEvent& e);
  bool onQuery(const PhaseEvent& e);
  void later(engine::Ms ms, std::function<void()> fn);

  std::shared_ptr<Van> van_;
  std::shared_ptr<WashBarrier> entry_, exit_;
  std::shared_ptr<WashingBrush> brush_;
  std::shared_ptr<WaterShower> shower_;
  std::shared_ptr<Blower> blower_;
  std::vector<SurfBubble>* bubbles_ = nullptr;
  std::vector<WaterDrop>* drops_ = nullptr;
  engine::TimerHandle pending_;
};

}  // namespace app
