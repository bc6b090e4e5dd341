#pragma once
// "scene.Colors.FishAdventureActivity": fish into baskets, on the adventure form.

#include "app/scene/AdventureScene.hpp"

namespace app {

class FishMatchController;

class FishAdventureActivity : public AdventureScene {
 public:
  explicit FishAdventureActivity(Services& services);
  FishMatchController* fish() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
