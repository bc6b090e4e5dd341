#pragma once
// "scene.Fun.AquaBoatAdventureActivity": counting boats against clouds of fruit, on the
// adventure form. Its controller lies at the content origin and places the sea and the clouds
// itself. When the pictures' list cannot be used the screen leaves as its home button does.

#include "app/scene/AdventureScene.hpp"

namespace app {

class AquaBoatController;

class AquaBoatAdventureActivity : public AdventureScene {
 public:
  static constexpr const char* kName = "scene.Fun.AquaBoatAdventureActivity";
  explicit AquaBoatAdventureActivity(Services& services);
  AquaBoatController* boats() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
