#include "app/utilities/Spinner.hpp"

namespace app {

Spinner::Spinner(engine::Runtime& rt) : WidgetGroup(rt) {
  sprites_ = SpinnerSprites::init(rt);
  insert(sprites_);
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

FullSpinner::FullSpinner(engine::Runtime& rt, const Geometry& geo) : WidgetGroup(rt) {
  id = "full_spinner";
  dim_ = engine::make<engine::Rect>(this, geo._WC, geo._HC);
  dim_->setFillColor({0, 0, 0, 0.6f});
  dim_->setPosition(geo._w, geo._h);
  dim_->addTouchListener([](const engine::TouchEvent&) { return true; });
  dim_->addTapListener([](const engine::TapEvent&) { return true; });
  spinner_ = Spinner::getSpinner(rt);
  spinner_->setPosition(geo._w, geo._h);
  insert(spinner_);
}

void FullSpinner::hide() {
  spinner_->hide();
  removeSelf();
}

std::shared_ptr<FullSpinner> Spinner::fullSpinner(engine::Runtime& rt, const Geometry& geometry) {
  return std::make_shared<FullSpinner>(rt, geometry);
}

}  // namespace app
