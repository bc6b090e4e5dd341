#pragma once
// "scene.Colors.MatchingObjectActivity": object matching, on the adventure form. The activity
// chooses the set: "object_matching" plays the places with their things, every other activity
// that opens this scene the colour tubes.

#include "app/scene/AdventureScene.hpp"

namespace app {

class ObjectMatchController;

class MatchingObjectActivity : public AdventureScene {
 public:
  static constexpr const char* kObjectMatching = "object_matching";
  explicit MatchingObjectActivity(Services& services);
  ObjectMatchController* matching() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
