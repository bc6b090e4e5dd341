/*
 * Follows a touch from Began to its end, swapping two stacked pictures as it goes. Began takes the
 * touch focus, so later phases keep coming when the finger leaves the button; Moved shows the
 * pressed picture only while inside.
 */
#include "engine/widgets/ImageButton.hpp"

namespace engine {

ImageButton::ImageButton(TouchInput& touch, ImageButtonParams p) : touch_(touch), p_(std::move(p)) {
  id = p_.id;
  up_ = make<Image>(this, p_.defaultFile, p_.width, p_.height);
  down_ = make<Image>(this, p_.overFile.empty() ? p_.defaultFile : p_.overFile, p_.width, p_.height);
  if (p_.overFile.empty()) down_->tint = {0.75f, 0.75f, 0.75f, 1};
  down_->isVisible = false;
  addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

void ImageButton::showPressed(bool on) {
  pressed_ = on;
  up_->isVisible = !on;
  down_->isVisible = on;
}

bool ImageButton::onTouch(const TouchEvent& e) {
  auto call = [&](const char* phase, const ButtonHandler& own) {
    ButtonEvent be{"buttonEvent", phase, e.x, e.y, e.id, this};
    // onEvent replaces the phase's own handler; with neither set, the touch counts as handled.
    if (p_.onEvent) return p_.onEvent(be);
    return own ? own(be) : true;
  };
  // Keeps the button alive if a handler drops it.
  auto self = std::static_pointer_cast<ImageButton>(shared_from_this());
  if (e.phase == TouchEvent::Began) {
    tracking_ = true;
    touch_.setFocus(self, e.id);
    showPressed(true);
    return call("press", p_.onPress);
  }
  // A touch that began elsewhere is not taken.
  if (!tracking_) return false;
  bool inside = contentBounds().contains(e.x, e.y);
  if (e.phase == TouchEvent::Moved) {
    showPressed(inside);
    if (p_.onEvent) call("moved", nullptr);
    return true;
  }
  tracking_ = false;
  showPressed(false);
  touch_.setFocus(nullptr, e.id);
  // State and focus are already cleared when the release handler runs.
  if (e.phase == TouchEvent::Ended && inside) return call("release", p_.onRelease);
  return true;
}

std::shared_ptr<ImageButton> newImageButton(TouchInput& touch, ImageButtonParams p) {
  return std::make_shared<ImageButton>(touch, std::move(p));
}

}  // namespace engine
