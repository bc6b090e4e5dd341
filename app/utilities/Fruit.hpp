#pragma once
// A celebration effect: fruits rise from below the screen.

#include "app/utilities/CelebrationEffect.hpp"

namespace app {

class Fruit : public CelebrationEffect {
 public:
  static std::shared_ptr<Fruit> init(const WidgetContext& context);
  // Its items, their pictures, places, travels and rocking.
  static CelebrationEffectDef def();
  // Makes all its items in the group.
  void loadingFruits() { load(); }

 private:
  explicit Fruit(const WidgetContext& context) : CelebrationEffect(context, def()) {}
};

}  // namespace app
