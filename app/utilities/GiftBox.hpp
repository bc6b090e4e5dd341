#pragma once
// A celebration effect: gift boxes rise from below the screen.

#include "app/utilities/CelebrationEffect.hpp"

namespace app {

class GiftBox : public CelebrationEffect {
 public:
  GiftBox(Services& services, std::shared_ptr<engine::Group> group);
  // Makes all its items in the group.
  void loadingGifts() { load(); }
};

}  // namespace app
