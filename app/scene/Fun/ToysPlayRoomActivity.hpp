#pragma once
// "scene.Fun.ToysPlayRoomActivity": drag the toy the child is thinking of into the think bubble,
// on the adventure form, its controller at the screen centre. When the toys' list cannot be used
// the screen leaves as its home button does.

#include "app/scene/AdventureScene.hpp"

namespace app {

class GoodsLearn;

class ToysPlayRoomActivity : public AdventureScene {
 public:
  static constexpr const char* kName = "scene.Fun.ToysPlayRoomActivity";
  explicit ToysPlayRoomActivity(Services& services);
  GoodsLearn* room() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
