#pragma once
// `sceneWidgets.Kitchen.OnOffButton`: a pair of pictures, one for on and one for off, that flips
// as the finger comes down and reports "press". A new button is off. A display-only button
// (`touchable` false) follows makeItOn and makeItOff alone.

#include <functional>

#include "app/sceneWidgets/Kitchen/KitchenObject.hpp"

namespace engine {
class Image;
}

namespace app::kitchen {

class OnOffButton : public KitchenObject {
 public:
  static constexpr const char* kPress = "press";

  OnOffButton(engine::Runtime& rt, KitchenRecord record);

  void updateStatus();
  void makeItOff();
  void makeItOn();
  bool isOn() const { return on_; }
  // Reports "press" (the state is isOn()).
  void forwardPressEvent();

  // Whether touches are taken now (the scene's touch lock); absent: always.
  std::function<bool()> isTouchEnabled;
  PhaseCallback onEvent;
  // On the juicer: the fruit last put in and its juice glass.
  KitchenObject* juiceItem = nullptr;
  KitchenObject* juice = nullptr;

  const std::shared_ptr<engine::Image>& onPicture() const { return onPic_; }
  const std::shared_ptr<engine::Image>& offPicture() const { return offPic_; }

 private:
  bool touch(const engine::TouchEvent& e);
  std::shared_ptr<engine::Image> onPic_, offPic_;
  bool on_ = true;  // the first flip, in the constructor, leaves it off
};

}  // namespace app::kitchen
