#pragma once
// A celebration effect: gift boxes rise from below the screen.

#include "app/utilities/CelebrationEffect.hpp"

namespace app {

class GiftBox : public CelebrationEffect {
 public:
  static std::shared_ptr<GiftBox> init(const WidgetContext& context);
  // Its items, their pictures, places, travels and rocking.
  static CelebrationEffectDef def();
  // Makes all its items in the group.
  void loadingGifts() { load(); }

 private:
  explicit GiftBox(const WidgetContext& context) : CelebrationEffect(context, def()) {}
};

}  // namespace app
