/*
 * Collects a prompt and one of four image types and hands both to the owner in one event. Each
 * edit passes through a filter that may rewrite the field; generate then reads the field, refuses
 * or accepts it, and only on acceptance builds the event. The tabs' active flags are the sole
 * record of the chosen type. Touches on a tab are passed on, so choosing a type also ends typing.
 */
#include "app/sceneWidgets/AIDoodle/DoodlePrompt.hpp"

#include "app/BadWords.hpp"
#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace {
constexpr float kPanelW = 944, kPanelH = 543;
constexpr float kFieldW = 728, kFieldH = 103;
constexpr float kTabW = 175, kTabH = 53, kTabGap = 20;

// Strips the end only: "  cat " becomes "  cat". The cast matters because std::isspace is
// undefined for negative values, which the bytes of non-ASCII text are where char is signed.
std::string withoutTrailingSpace(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}
// An empty string counts as blank, since the loop finds nothing to object to. Reading into
// unsigned char does the work of the cast above.
bool blank(const std::string& s) {
  for (unsigned char c : s)
    if (!std::isspace(c)) return false;
  return true;
}
}  // namespace

DoodleTitleField::DoodleTitleField(const WidgetContext& context) : context_(context) {
  id = "doodle_title_field";
  engine::make<engine::Image>(this, "assets/ai_stories/text_field_bg.png", kFieldW, kFieldH);
  field_ = engine::make<engine::TextField>(this, *context.engine, kFieldW - 30, 40);
  field_->id = kFieldId;
  field_->setPosition(0, 4);
  field_->setHasBackground(false);
  field_->setFont(kAiFieldFont);
  field_->setFontSize(34);
  field_->setTextColor({0, 0, 0, 1});
  field_->setPlaceholder("Doodle Prompt (Required)");
  // The listener takes a raw pointer: the field owns its listener, so a shared pointer captured
  // here would keep the field alive for good.
  field_->addListener([f = field_.get()](const engine::TextFieldEvent& e) {
    if (e.phase != engine::TextFieldEvent::Editing) return;
    std::string shown = Utility::aiFieldText(e.newText, kMaxBytes);
    // Written back only when the filter changed something, so ordinary typing does not reset the
    // text.
    if (shown != e.newText) f->setText(shown);
  });
}

std::shared_ptr<DoodleTitleField> DoodleTitleField::init(const WidgetContext& context) {
  return std::shared_ptr<DoodleTitleField>(new DoodleTitleField(context));
}

void DoodleTitleField::dismiss() {
  // Focus is cleared only when this field holds it, so another field's keyboard stays up.
  if (context_.engine->keyboardFocus() == field_) context_.engine->setKeyboardFocus(nullptr);
}

void DoodleTitleField::reset() {
  field_->setText("");
}

void DoodleTitleField::hide() {
  // Focus is given up first, so the keyboard does not stay open for a field that can no longer be
  // seen.
  dismiss();
  field_->alpha = 0;
  field_->isVisible = false;
}

void DoodleTitleField::show() {
  field_->alpha = 1;
  field_->isVisible = true;
}

DoodleTypeTab::DoodleTypeTab(const WidgetContext& context, std::string text, std::string tabId)
    : text_(std::move(text)) {
  id = tabId;
  fill_ = engine::make<engine::Image>(this, "assets/ai_doodle/buttons/button_fill.png", kTabW, kTabH);
  fill_->id = tabId;
  outline_ = engine::make<engine::Image>(this, "assets/ai_doodle/buttons/button_outline.png", kTabW, kTabH);
  label_ = engine::make<engine::Text>(this, context.fonts, text_, kAiFieldFont, 30);
  label_->color = engine::Color{1, 1, 1, 1};
  setState(false);
}

// The flag and the look change together here, so getActive agrees with what is drawn.
void DoodleTypeTab::setState(bool selected) {
  active_ = selected;
  outline_->isVisible = selected;
  fill_->alpha = selected ? 1.0f : 0.7f;
  label_->alpha = selected ? 1.0f : 0.7f;
}

DoodlePrompt::DoodlePrompt(const WidgetContext& context, DoodlePromptDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  id = kId;
  badWords_ = BadWords::load(context.engine->files());
  const Geometry& g = context.geometry;
  auto backdrop = engine::make<engine::Rect>(this, g._WC, g._HC);
  backdrop->id = "doodle_prompt_backdrop";
  backdrop->setFillColor({0, 0, 0, 0.6f});
  backdrop->addTouchListener([this](const engine::TouchEvent&) {
    // field_ is still null when this listener is added; it is read only when a touch comes, after
    // the field has been made.
    field_->dismiss();
    return true;
  });
  backdrop->addTapListener([](const engine::TapEvent&) { return true; });
  engine::make<engine::Image>(this, "assets/ai_doodle/prompt_popup_bg.png", kPanelW, kPanelH);

  field_ = DoodleTitleField::init(context);
  // The layout runs down from the panel's top edge, with positions as centres: -271.5 + 40 + 51.5
  // puts the field at -180. The label's top follows at -180 + 51.5 + 30 = -98.5.
  const float fieldY = -kPanelH / 2 + 40 + kFieldH / 2;
  field_->setPosition(0, fieldY);
  insert(field_);

  auto label = engine::make<engine::Text>(this, context.fonts, "Image Type", kAiFieldFont, 40);
  label->id = "doodle_image_type_label";
  label->color = engine::Color{1, 1, 1, 1};
  // Anchored at its top left corner, so that x = -364 lines the label up with the field's left
  // edge.
  label->setAnchor(0, 0);
  const float labelTop = fieldY + kFieldH / 2 + 30;
  label->setPosition(-kFieldW / 2, labelTop);

  // Uses the label's measured height, so the tabs move with the font.
  const float tabsY = labelTop + label->height() + 34 + kTabH / 2;
  const char* texts[] = {"Animal", "Furniture", "Landscape", "Other"};
  const char* ids[] = {"tab_animal", "tab_furniture", "tab_landscape", "tab_other"};
  // The row is 4 * 175 + 3 * 20 = 760 wide; the tab centres fall at -292.5, -97.5, 97.5 and 292.5.
  const float rowW = 4 * kTabW + 3 * kTabGap;
  for (int i = 0; i < 4; ++i) {
    auto tab = std::make_shared<DoodleTypeTab>(context, texts[i], ids[i]);
    tab->setPosition(-rowW / 2 + kTabW / 2 + i * (kTabW + kTabGap), tabsY);
    tab->addTouchListener([this, i](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchEvent::Ended) changeSelectedTab(i + 1);
      return false;  // on to the backdrop, which takes the keyboard away
    });
    insert(tab);
    tabs_.push_back(tab);
  }
  // One tab is active from the start, so a prompt sent without touching the tabs still carries a
  // type.
  changeSelectedTab(1);

  auto button = [&](const char* bid, const char* picture, float w, float h, float x, float y,
                    std::function<void()> fn) {
    ButtonUtility::ButtonDef o;
    o.id = bid;
    o.width = w;
    o.height = h;
    o.defaultFile = picture;
    o.overFile = picture;
    o.noOverState = true;
    // fn is captured by value because the handler outlives this call.
    o.onRelease = [fn](const engine::ButtonEvent&) {
      fn();
      return true;
    };
    auto b = ButtonUtility::newButton(context.touch, context.fonts, o);
    b->setPosition(x, y);
    insert(b);
  };
  // The y is 271.5 - 40 - 52 = 179.5: half the button's height is 52, so its lower edge stays 40
  // above the panel's.
  button(kGenerate, "assets/ai_doodle/buttons/generate_btn.png", 263, 104, 0, kPanelH / 2 - 40 - 52,
         [this] { generate(); });
  button(kClose, "assets/ai_doodle/buttons/cross_btn.png", 102, 102, -kPanelW / 2 + 8, -kPanelH / 2 + 8,
         [this] {
           PromptEvent e;
           e.phase = kClose;
           e.target = this;
           if (def_.onComplete) def_.onComplete(e);
         });
}

std::shared_ptr<DoodlePrompt> DoodlePrompt::init(const WidgetContext& context, DoodlePromptDef def) {
  return std::shared_ptr<DoodlePrompt>(new DoodlePrompt(context, std::move(def)));
}

// Both refusals return before the event is built, and neither touches the field, so the user can
// go on editing the same text. The word check sees the text as typed; trailing space is cut only
// for the event.
void DoodlePrompt::generate() {
  const std::string text = field_->getText();
  engine::NativeServices& native = context_.platform->native();
  if (blank(text)) {
    native.showAlert({"Error", "Please enter the doodle prompt text.", {"Ok"}}, {});
    return;
  }
  if (Utility::containsWords(text, badWords_)) {
    native.showAlert(
        {"Content Warning",
         "This prompt contains inappropriate content for kids. Please review and edit as needed.",
         {"Ok"}},
        {});
    return;
  }
  PromptEvent e;
  e.phase = kGenerate;
  e.target = this;
  e.promptText = withoutTrailingSpace(text);
  e.imgeType = getSelectedTab();
  if (def_.onComplete) def_.onComplete(e);
}

// Clears the text only; the selected tab stays as it was.
void DoodlePrompt::reset() {
  field_->reset();
}

void DoodlePrompt::show() {
  field_->show();
  isVisible = true;
}

void DoodlePrompt::hide() {
  field_->hide();
  isVisible = false;
}

// Exactly one tab ends up active for 1 to 4. Any other index turns them all off, and
// getSelectedTab then returns an empty string.
void DoodlePrompt::changeSelectedTab(int index) {
  for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setState(static_cast<int>(i) + 1 == index);
}

std::string DoodlePrompt::getSelectedTab() const {
  for (const auto& t : tabs_)
    if (t->getActive()) return t->getText();
  return "";
}

}  // namespace app
