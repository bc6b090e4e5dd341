#pragma once
// "scene.Fun.GreenGuardiansActivity": waste sorting into signed bins, on the adventure form. Its
// controller sits at the screen centre. When the waste table cannot be used the screen leaves as
// its home button does.

#include "app/scene/AdventureScene.hpp"

namespace app {

namespace greenguardians {
class GreenGuardiansContreller;
}

class GreenGuardiansActivity : public AdventureScene {
 public:
  static constexpr const char* kName = "scene.Fun.GreenGuardiansActivity";
  explicit GreenGuardiansActivity(Services& services);
  greenguardians::GreenGuardiansContreller* guardians() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
