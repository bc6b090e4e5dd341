/*
 * Sets up an adventure screen with its own background, laid out from the screen centre, and
 * supplies the round controller that the inherited form runs.
 */
#include "app/scene/Fun/GreenGuardiansActivity.hpp"

#include "app/sceneWidgets/GreenGuardians/GreenGuardiansContreller.hpp"

namespace app {

GreenGuardiansActivity::GreenGuardiansActivity(Services& services)
    : AdventureScene(services,
                     {.background = "assets/green_guardian/background.jpg", .atScreenCentre = true}) {}

greenguardians::GreenGuardiansContreller* GreenGuardiansActivity::guardians() const {
  // Gives null when there is no controller yet or it is of another type.
  return dynamic_cast<greenguardians::GreenGuardiansContreller*>(controller().get());
}

std::shared_ptr<RoundController> GreenGuardiansActivity::makeController(const WidgetContext& context,
                                                                        RoundControllerDef def) {
  return greenguardians::GreenGuardiansContreller::init(context, {.round = std::move(def), .data = {}});
}

}  // namespace app
