#pragma once
// A celebration effect: fruits rise from below the screen.

#include "app/utilities/CelebrationEffect.hpp"

namespace app {

class Fruit : public CelebrationEffect {
 public:
  Fruit(Services& services, std::shared_ptr<engine::Group> group);
  // Makes all its items in the group.
  void loadingFruits() { load(); }
};

}  // namespace app
