#pragma once
// What outlives the restartable App: main owns one Kept for the whole run and hands it to every
// App it builds, so a soft restart keeps the analytics relay's session, its last send time and
// a resend pass under way.

#include "app/ErrorController.hpp"
#include "app/utilities/AmplitudeUtil.hpp"

namespace app {

struct Kept {
  AmplitudeUtil amplitudeUtil;
  // The crash handler and its screen; each start-up binds it to that run's services.
  ErrorController errorController;
};

}  // namespace app
