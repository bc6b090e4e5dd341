#pragma once
// A celebration effect: confetti falls from above the screen.

#include "app/utilities/CelebrationEffect.hpp"

namespace app {

class Confetti : public CelebrationEffect {
 public:
  Confetti(Services& services, std::shared_ptr<engine::Group> group);
  // Makes all its items in the group.
  void loadingConfetti() { load(); }
};

}  // namespace app
