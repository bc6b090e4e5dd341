#pragma once
// "scene.Colors.ColoredTrainActivity": the coloured train, on the adventure form.

#include "app/scene/AdventureScene.hpp"

namespace app {

class ColouredTrainController;

class ColoredTrainActivity : public AdventureScene {
 public:
  explicit ColoredTrainActivity(Services& services);
  ColouredTrainController* train() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
