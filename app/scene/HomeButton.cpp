/*
 * Fills in the shared back-arrow button definition, then turns it into the home button by adding a
 * release handler and a fixed position.
 */
#include "app/scene/HomeButton.hpp"

#include "app/utilities/ButtonUtility.hpp"

namespace app {

ButtonUtility::ButtonDef HomeButton::backButtonDef(const char* id) {
  ButtonUtility::ButtonDef o;
  o.id = id;
  o.width = o.height = kSize;
  o.defaultFile = kPicture;
  o.overFile = kPressedPicture;
  o.noOverState = true;
  return o;
}

std::shared_ptr<engine::Group> HomeButton::create(engine::TouchInput& touch, engine::Fonts& fonts,
                                                  std::function<void()> onHome) {
  ButtonUtility::ButtonDef o = backButtonDef();
  // The handler owns the moved callback; an empty one is skipped, and true is returned either way.
  o.onRelease = [onHome = std::move(onHome)](const ButtonUtility::ButtonEvent& e) {
    if (e.target && e.target->id == kId && onHome) onHome();
    return true;
  };
  auto button = ButtonUtility::newButton(touch, fonts, std::move(o));
  button->setPosition(kX, kY);
  return button;
}

}  // namespace app
