/*
 * Shows a full spinner and two lines of text at once, and adds a bar of text if the wait lasts
 * past a delay. The delay is a timer in the widget's own tasks, started by show and cancelled by
 * hide. Since hide also takes the widget out of its parent, it has to be inserted again before
 * another show can be seen.
 */
#include "app/sceneWidgets/AIDoodle/DoodleSpinner.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

namespace {
constexpr const char* kFont = "fonts/FranxurterTotallyMedium-gxwjp.ttf";
}

DoodleSpinner::DoodleSpinner(const WidgetContext& context) : WidgetGroup(context.runtime) {
  id = kId;
  const Geometry& g = context.geometry;
  full_ = Spinner::fullSpinner(context);
  insert(full_);
  const float size = context.device.is_iPad ? 29 : 32;
  wait_ = engine::make<engine::Text>(
      this, context.fonts,
      "Your images are currently being generated. Estimated completion time: 40-60 seconds.", kFont, size);
  wait_->color = engine::Color{1, 1, 1, 1};
  wait_->setPosition(g._w, g._h + 55);
  warning_ = engine::make<engine::Text>(this, context.fonts,
                                        "Don't kill the app it will discord your images.", kFont, size);
  warning_->color = engine::Color{1, 1, 1, 1};
  // Placed from the measured height of the line above: if that were 40, this one would stand at 55
  // + 20 + 30 = 105 below g._h.
  warning_->setPosition(g._w, g._h + 55 + wait_->height() / 2 + 30);
  bar_ = engine::make<engine::Group>(this);
  bar_->id = kBarId;
  bar_->setPosition(g._w, 100);
  auto box = engine::make<engine::Rect>(bar_.get(), 700, 70, 5);
  box->setFillColor({0, 122 / 255.0f, 1, 1});
  auto barText = engine::make<engine::Text>(
      bar_.get(), context.fonts, "Our server triggered heavy traffic, please be patient.", kFont, 32);
  barText->color = engine::Color{1, 1, 1, 1};
  wait_->isVisible = warning_->isVisible = bar_->isVisible = false;
}

std::shared_ptr<DoodleSpinner> DoodleSpinner::init(const WidgetContext& context) {
  return std::shared_ptr<DoodleSpinner>(new DoodleSpinner(context));
}

void DoodleSpinner::show() {
  full_->show();
  wait_->isVisible = warning_->isVisible = true;
  tasks().timer(kBarAfterMs, [this] { bar_->isVisible = true; });
}

void DoodleSpinner::hide() {
  // Cancelled first: a bar timer still pending would otherwise make the bar visible again after it
  // was hidden.
  tasks().cancelAll();
  full_->hide();
  wait_->isVisible = warning_->isVisible = bar_->isVisible = false;
  // Comes last because the parent may hold the last reference to this widget, and no member is
  // touched afterwards.
  removeSelf();
}

}  // namespace app
