/*
 * Builds the bare spinner, a group around the animated sprite, and the full-screen one, which sets
 * a bare spinner over a dim rectangle. Showing either comes down to playing and revealing the
 * sprite, and hiding takes the group off the display.
 */
#include "app/utilities/Spinner.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

std::shared_ptr<Spinner> Spinner::getSpinner(const WidgetContext& context) {
  // The constructor is private, which std::make_shared cannot reach, hence the plain new.
  return std::shared_ptr<Spinner>(new Spinner(context));
}

Spinner::Spinner(const WidgetContext& context) : WidgetGroup(context.runtime) {
  sprites_ = SpinnerSprites::init(context.runtime);
  insert(sprites_);
  // The sprite is hidden, not the group, so show and hide must switch the sprite's visibility.
  sprites_->isVisible = false;
}

void Spinner::show() {
  sprites_->play();
  sprites_->isVisible = true;
}

void Spinner::hide() {
  sprites_->isVisible = false;
  sprites_->stop();
  removeSelf();
}

FullSpinner::FullSpinner(const WidgetContext& context) : WidgetGroup(context.runtime) {
  const Geometry& geo = context.geometry;
  id = "full_spinner";
  dim_ = engine::make<engine::Rect>(this, geo._WC, geo._HC);
  dim_->setFillColor({0, 0, 0, 0.6f});
  dim_->setPosition(geo._w, geo._h);
  dim_->addTouchListener([](const engine::TouchEvent&) { return true; });
  dim_->addTapListener([](const engine::TapEvent&) { return true; });
  spinner_ = Spinner::getSpinner(context);
  spinner_->setPosition(geo._w, geo._h);
  // Inserted after the rectangle so that it lies above the dimming.
  insert(spinner_);
}

void FullSpinner::hide() {
  spinner_->hide();
  removeSelf();
}

std::shared_ptr<FullSpinner> Spinner::fullSpinner(const WidgetContext& context) {
  return std::shared_ptr<FullSpinner>(new FullSpinner(context));
}

}  // namespace app
