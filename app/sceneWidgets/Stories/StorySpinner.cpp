/*
 * Builds the waiting display with its two text lines hidden, then switches spinner and text
 * together, and on hide also takes the group out of its parent, which ends its use.
 */
#include "app/sceneWidgets/Stories/StorySpinner.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

namespace {
constexpr const char* kFont = "fonts/FranxurterTotallyMedium-gxwjp.ttf";
}

StorySpinner::StorySpinner(const WidgetContext& context) : WidgetGroup(context.runtime) {
  id = kId;
  const Geometry& g = context.geometry;
  full_ = Spinner::fullSpinner(context);
  insert(full_);
  wait_ = engine::make<engine::Text>(
      this, context.fonts, "Your story is being created. Estimated completion time: 2-3 minutes.", kFont, 35);
  wait_->color = engine::Color{1, 1, 1, 1};
  wait_->setPosition(g._w, g._h + 60);
  warning_ = engine::make<engine::Text>(this, context.fonts, "Don't kill the app it will discord your story.",
                                        kFont, 35);
  warning_->color = engine::Color{1, 1, 1, 1};
  // The sum of the two half heights and 30 leaves a gap of 30 units between the lines, however
  // tall each is: with both 40 high, the centres lie 70 apart.
  warning_->setPosition(g._w, g._h + 60 + wait_->height() / 2 + 30 + warning_->height() / 2);
  wait_->isVisible = warning_->isVisible = false;
}

std::shared_ptr<StorySpinner> StorySpinner::init(const WidgetContext& context) {
  return std::shared_ptr<StorySpinner>(new StorySpinner(context));
}

void StorySpinner::show() {
  full_->show();
  wait_->isVisible = warning_->isVisible = true;
}

void StorySpinner::hide() {
  full_->hide();
  wait_->isVisible = warning_->isVisible = false;
  removeSelf();
}

}  // namespace app
