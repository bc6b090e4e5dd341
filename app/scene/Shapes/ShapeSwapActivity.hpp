#pragma once
// "scene.Shapes.ShapeSwapActivity": shape swap, on the adventure form, its controller at the
// content origin.

#include "app/scene/AdventureScene.hpp"

namespace app {

class ShapeSwapController;

class ShapeSwapActivity : public AdventureScene {
 public:
  explicit ShapeSwapActivity(Services& services);
  ShapeSwapController* shapeSwap() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
