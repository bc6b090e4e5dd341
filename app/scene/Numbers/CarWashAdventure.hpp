#pragma once
// "scene.Numbers.CarWashAdventure": the car wash, then the cargo counting in front of it, then
// back to the menu. One pass: no level is read or advanced.

#include <memory>

#include "app/scene/ActivityScene.hpp"

namespace app {

class CarWashController;
class CargoCaravanController;
struct PhaseEvent;

class CarWashAdventure : public ActivityScene {
 public:
  explicit CarWashAdventure(Services& services);
  const std::shared_ptr<CarWashController>& wash() const { return wash_; }
  const std::shared_ptr<CargoCaravanController>& cargo() const { return cargo_; }

 protected:
  void buildContent(const engine::SceneOptions& options) override;
  void startContent() override;

 private:
  void onReport(const PhaseEvent& e);
  std::shared_ptr<CarWashController> wash_;
  std::shared_ptr<CargoCaravanController> cargo_;
};

}  // namespace app
