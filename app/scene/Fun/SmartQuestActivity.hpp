#pragma once
// "scene.Fun.SmartQuestActivity": find the named picture among the bubbles, on the adventure
// form, its controller at the screen centre. When the item list cannot be used the screen leaves
// as its home button does.

#include "app/scene/AdventureScene.hpp"

namespace app {

class SmartQuestGame;

class SmartQuestActivity : public AdventureScene {
 public:
  static constexpr const char* kName = "scene.Fun.SmartQuestActivity";
  explicit SmartQuestActivity(Services& services);
  SmartQuestGame* quest() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
