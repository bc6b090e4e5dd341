/*
 * Lets the user type a story title between a back and a send button, and passes on only a title
 * that meets three checks. Typing is filtered on each edit, and the send button runs submit, which
 * either shows an alert or sends the title to the owner's callback. The editable field, the grey
 * placeholder and a static copy share one box, and the show and hide methods keep them in step.
 * After activate, a touch that begins on the screen takes the keyboard away; deactivate drops that
 * listener.
 */
#include "app/sceneWidgets/Stories/StoryTitleField.hpp"

#include "app/BadWords.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace {
constexpr const char* kFont = "fonts/KnicknackRegular.otf";
constexpr float kFieldW = 728, kFieldH = 103, kButtonW = 91, kGap = 10;

// The cast matters: std::isspace is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
std::string withoutTrailingSpace(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}
}  // namespace

StoryTitleField::StoryTitleField(const WidgetContext& context, StoryTitleFieldDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  id = kId;
  badWords_ = BadWords::load(context.engine->files());
  const float sideX = kFieldW / 2 + kGap + kButtonW / 2;
  auto button = [&](const char* bid, const char* picture, float x, std::function<void()> fn) {
    ButtonUtility::ButtonDef d;
    d.id = bid;
    d.width = kButtonW;
    d.height = kFieldH;
    d.defaultFile = picture;
    d.overRadius = 18;
    // fn is copied into the handler, since the parameter itself is gone once this helper returns.
    d.onRelease = [fn](const engine::ButtonEvent&) {
      fn();
      return true;
    };
    auto b = ButtonUtility::newButton(context.touch, context.fonts, d);
    b->setPosition(x, 0);
    insert(b);
  };
  button(kBack, "assets/ai_stories/back_button.png", -sideX, [this] {
    StoryTitleFieldEvent e;
    e.phase = kBack;
    send(e);
  });
  engine::make<engine::Image>(this, "assets/ai_stories/text_field_bg.png", kFieldW, kFieldH)->id =
      "story_title_field_bg";
  button(kSubmit, "assets/ai_stories/send_button.png", sideX, [this] { submit(); });

  const float boxW = kFieldW - 30, boxH = 40;
  field_ = engine::make<engine::TextField>(this, *context.engine, boxW, boxH);
  field_->id = kFieldId;
  field_->setPosition(0, 4);
  field_->setHasBackground(false);
  field_->setFont(kFont);
  field_->setFontSize(34);
  field_->setTextColor({0, 0, 0, 1});
  // The placeholder and the static copy sit in the field's box, left-aligned.
  auto boxText = [&](const char* tid, engine::Color colour) {
    auto t = engine::make<engine::Text>(this, context.fonts, "", kFont, 34);
    t->id = tid;
    t->color = colour;
    t->setAnchor(0, 0.5f);
    t->setPosition(-boxW / 2, 4);
    return t;
  };
  placeholder_ = boxText("story_title_placeholder", {0.5f, 0.5f, 0.5f, 1});
  placeholder_->setText("Enter Story Title");
  dummy_ = boxText("story_title_copy", {0, 0, 0, 1});
  dummy_->isVisible = false;
  field_->addListener([this](const engine::TextFieldEvent& e) {
    switch (e.phase) {
      case engine::TextFieldEvent::Began:
        placeholder_->isVisible = false;
        break;
      case engine::TextFieldEvent::Editing: {
        std::string shown = Utility::aiFieldText(e.newText, kMaxBytes);
        // Filtered text is written back only if it differs, so plain typing does not set the field
        // again on each edit.
        if (shown != e.newText) field_->setText(shown);
        break;
      }
      case engine::TextFieldEvent::Ended:
      case engine::TextFieldEvent::Submitted:
        // The keyboard's own submit only settles the placeholder; the title goes out through the
        // send button.
        if (field_->text().empty()) placeholder_->isVisible = true;
        break;
    }
  });
}

std::shared_ptr<StoryTitleField> StoryTitleField::init(const WidgetContext& context, StoryTitleFieldDef def) {
  return std::shared_ptr<StoryTitleField>(new StoryTitleField(context, std::move(def)));
}

// Checks run in order, and the first failure ends the call with an alert and no event. Length is
// counted in bytes: 3 are refused, 4 go on to the word check.
void StoryTitleField::submit() {
  const std::string text = field_->text();
  engine::NativeServices& native = context_.platform->native();
  if (text.empty()) {
    native.showAlert({"Error", "Please enter the story title.", {"Ok"}}, {});
    return;
  }
  if (text.size() <= 3) {
    native.showAlert({"Error", "Please enter a longer story title with more details.", {"Ok"}}, {});
    return;
  }
  if (Utility::containsWords(text, badWords_)) {
    native.showAlert({"Content Warning",
                      "This story contains inappropriate content for kids. Please review and edit as needed.",
                      {"Ok"}},
                     {});
    return;
  }
  StoryTitleFieldEvent e;
  e.phase = kSubmit;
  e.title = withoutTrailingSpace(text);
  send(e);
}

void StoryTitleField::dismiss() {
  // Focus is cleared only if this field holds it, so another field's keyboard is left alone.
  if (context_.engine->keyboardFocus() == field_) context_.engine->setKeyboardFocus(nullptr);
}

void StoryTitleField::hideFieldAndShowDummyText() {
  dismiss();
  // The copy takes the text at this moment and does not follow later edits.
  dummy_->setText(field_->text());
  dummy_->isVisible = true;
  field_->isVisible = false;
  placeholder_->isVisible = false;
}

void StoryTitleField::showFieldAndHideDummyText() {
  dummy_->isVisible = false;
  field_->isVisible = true;
  // The placeholder comes back only for an empty field, or it would lie over the typed title.
  placeholder_->isVisible = field_->text().empty();
}

void StoryTitleField::setVisibility(bool shown) {
  if (!shown) dismiss();
  field_->isVisible = shown;
  isVisible = shown;
}

void StoryTitleField::activate() {
  if (activated_) return;
  activated_ = true;
  listener_ = context_.touch.addRuntimeListener([this](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchEvent::Began) dismiss();
    // false lets the touch go on to whatever was pressed, so one tap can both close the keyboard
    // and work a button.
    return false;
  });
}

void StoryTitleField::deactivate() {
  dismiss();
  field_->isVisible = false;
  listener_.reset();
}

void StoryTitleField::send(StoryTitleFieldEvent e) {
  e.target = this;
  if (def_.callback) def_.callback(e);
}

}  // namespace app
