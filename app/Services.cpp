/*
 * Sets up the shared services object with its two references bound and every service pointer still
 * null.
 */
#include "app/Services.hpp"

#include "app/NotificationController.hpp"
#include "app/game/AppData.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/BubbleConfetti.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/FileUtility.hpp"
#include "app/utilities/ParticleSpark.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

// The complete types are needed here too, since a constructor must be able to destroy members
// already built if a later step throws.
Services::Services(engine::Engine& e, engine::Platform& p) : engine(e), platform(p) {}

Services::~Services() = default;

}  // namespace app
