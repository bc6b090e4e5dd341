#pragma once
// The home button of every activity screen and level map: the platform image button (a pressed
// picture while held), 102 by 102 at the top left of the content area, id "home". Only the
// release of a touch that began on it acts, and only when the released button is "home".

#include <functional>
#include <memory>

#include "app/utilities/ButtonUtility.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/input/Touch.hpp"

namespace app {

struct HomeButton {
  static constexpr const char* kId = "home";
  static constexpr const char* kPicture = "assets/home_back_botton.png";
  static constexpr const char* kPressedPicture = "assets/home_back_botton_over.png";
  static constexpr float kSize = 102;
  static constexpr float kX = 54, kY = 54;

  // The back-arrow image button's definition (also the close buttons of the gate and the parents'
  // screen), with the given id and no handler.
  static ButtonUtility::ButtonDef backButtonDef(const char* id = kId);
  // Made in place; the caller inserts it above what it must cover.
  static std::shared_ptr<engine::Group> create(engine::TouchInput& touch, engine::Fonts& fonts,
                                               std::function<void()> onHome);
};

}  // namespace app
