#pragma once
// "scene.Fun.SizeMatching": size matching, on the adventure form, its controller at the screen
// centre, started once the scene is on screen. When the objects' list cannot be used the screen
// leaves as its home button does.

#include "app/scene/AdventureScene.hpp"

namespace app {

namespace SizeMatch {
class SizeMatchingController;
}

class SizeMatching : public AdventureScene {
 public:
  static constexpr const char* kName = "scene.Fun.SizeMatching";
  explicit SizeMatching(Services& services);
  SizeMatch::SizeMatchingController* sizes() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
