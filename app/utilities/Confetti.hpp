#pragma once
// A celebration effect: confetti falls from above the screen.

#include "app/utilities/CelebrationEffect.hpp"

namespace app {

class Confetti : public CelebrationEffect {
 public:
  static std::shared_ptr<Confetti> init(const WidgetContext& context);
  // Its items, their pictures, places, travels and rocking.
  static CelebrationEffectDef def();
  // Makes all its items in the group.
  void loadingConfetti() { load(); }

 private:
  explicit Confetti(const WidgetContext& context) : CelebrationEffect(context, def()) {}
};

}  // namespace app
