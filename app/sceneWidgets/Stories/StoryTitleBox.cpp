/*
 * Draws a story row and turns its touches into three events for one callback: open the story,
 * delete it, or pass the touch on. The row picture takes the focus when touched and feeds the
 * press tracker, which decides between a tap and a drag. A tap ends in goto_story, while a drag
 * gives up the focus and goes out with the live touch event. Deletion runs apart from this,
 * through the button and a native alert whose answer comes later.
 */
#include "app/sceneWidgets/Stories/StoryTitleBox.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace {
constexpr const char* kTitleFont = "fonts/FranxurterTotallyMedium-gxwjp.ttf";
}

StoryTitleBox::StoryTitleBox(const WidgetContext& context, StoryTitleBoxDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  id = "story_row_" + def_.id;
  // The row picture and the delete button span from -421 to 421 + 20 + 76: centre the two.
  const float shift = -(kGap + kDeleteW) / 2;
  auto bg = engine::make<engine::Image>(this, "assets/ai_stories/list_bg.png", kRowW, kRowH);
  bg->id = def_.id;
  bg->setPosition(shift, 0);
  bg->addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
  background_ = bg;

  auto title = engine::make<engine::Text>(this, context.fonts, def_.title, kTitleFont, 45, kRowW - 60);
  title->id = "story_title";
  title->align = engine::TextAlign::Left;
  title->color = engine::Color{1, 1, 1, 1};
  title->setPosition(shift, 0);

  ButtonUtility::ButtonDef d;
  d.id = kDeleteButtonId;
  d.width = kDeleteW;
  d.height = kRowH;
  d.defaultFile = "assets/ai_stories/delete_button.png";
  d.overRadius = 18;
  std::weak_ptr<bool> alive = alive_;
  d.onRelease = [this, alive](const engine::ButtonEvent&) {
    if (!context_.platform) return true;
    context_.platform->native().showAlert(
        {"Warning", "Are you sure you want to delete this story?", {"Yes", "No"}}, [this, alive](int button) {
          // The alert may be answered after the row is gone, so the weak pointer is tested before
          // any member is used. Button 0 is "Yes", the first label.
          if (alive.expired() || removed() || button != 0) return;
          StoryTitleBoxEvent e;
          e.phase = kDelete;
          e.index = def_.index;
          send(e);
        });
    return true;
  };
  delete_ = ButtonUtility::newButton(context.touch, context.fonts, d);
  // shift is -48, so this gives -48 + 421 + 20 + 38 = 431; the button then ends at 469, as far
  // right as the row picture reaches left.
  const float deleteX = shift + kRowW / 2 + kGap + kDeleteW / 2;
  delete_->setPosition(deleteX, 0);
  insert(delete_);
  if (def_.notDeleteable) {
    if (auto* b = dynamic_cast<ButtonUtility::OverlayButton*>(delete_.get())) b->setEnabled(false);
    auto cover = engine::make<engine::Rect>(this, kDeleteW, kRowH, 18);
    cover->id = "delete_cover";
    cover->setFillColor({0, 0, 0, 0.3f});
    cover->setPosition(deleteX, 0);
  }

  press_ = engine::PressTracker({.slop = kSlop,
                                 .order = engine::PressAxisOrder::HorizontalFirst,
                                 .horizontal = [this](const engine::TouchEvent& e) { return handOver(e); },
                                 .vertical = [this](const engine::TouchEvent& e) { return handOver(e); }});
}

std::shared_ptr<StoryTitleBox> StoryTitleBox::init(const WidgetContext& context, StoryTitleBoxDef def) {
  return std::shared_ptr<StoryTitleBox>(new StoryTitleBox(context, std::move(def)));
}

// The focus is released before the callback, so that the receiver can take it for itself.
// touchEvent points at the caller's event and is good only while the callback runs.
bool StoryTitleBox::handOver(const engine::TouchEvent& e) {
  context_.touch.setFocus(nullptr, e.id);
  StoryTitleBoxEvent ev;
  ev.phase = kPassTouch;
  ev.touchEvent = &e;
  send(ev);
  return true;
}

bool StoryTitleBox::onTouch(const engine::TouchEvent& e) {
  // After a hand-over the focus is no longer on the row picture, so the rest of that touch is
  // ignored here and its end cannot open the story.
  const bool held = context_.touch.focus(e.id) == background_.get();
  switch (e.phase) {
    case engine::TouchEvent::Began:
      context_.touch.setFocus(background_, e.id);
      press_.begin(e.x, e.y);
      break;
    case engine::TouchEvent::Moved:
      if (held) press_.move(e);
      break;
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled:
      if (!held) break;
      context_.touch.setFocus(nullptr, e.id);
      if (press_.end()) {
        StoryTitleBoxEvent ev;
        ev.phase = kGotoStory;
        ev.storyId = def_.id;
        ev.localStory = def_.notDeleteable;
        send(ev);
      }
      break;
  }
  return true;
}

void StoryTitleBox::send(StoryTitleBoxEvent e) {
  e.target = this;
  if (def_.callback) def_.callback(e);
}

}  // namespace app
