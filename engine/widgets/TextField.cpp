/*
 * Edits one line of UTF-8 text at its end, the one place the caret can be. Input reaches the
 * focused field through a single SDL hook on the Engine; handleSdlEvent() turns it into
 * insertText(), deleteBackward() or pressReturn(), and changeTo() stores the new text, calls
 * layout() and then tells the listeners. layout() derives the shown text, placeholder and caret
 * from text_, the size and the focus, so whatever changes one of these has to call it afterwards.
 */
#include "engine/widgets/TextField.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"

namespace engine {

namespace {
constexpr float kPadding = 8;  // between the rounded box's edge and the text

// Drops line breaks and tabs: the field holds one line.
std::string oneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so filtering byte by byte
  // cannot split one.
  for (char c : s)
    if (c != '\n' && c != '\r' && c != '\t') out.push_back(c);
  return out;
}
}  // namespace

const char* TextFieldEvent::phaseName() const {
  switch (phase) {
    case Began:
      return "began";
    case Editing:
      return "editing";
    case Ended:
      return "ended";
    case Submitted:
      return "submitted";
  }
  return "";
}

TextField::TextField(Engine& e, float width, float height)
    : e_(e), w_(std::max(0.0f, width)), h_(std::max(0.0f, height)) {
  background_ = make<Rect>(this, w_, h_, std::min(10.0f, h_ * 0.25f));
  background_->setAnchor(0, 0);
  background_->paint.strokeWidth = 1;
  background_->paint.stroke = {0.6f, 0.6f, 0.6f, 1};
  background_->isHitTestable = true;  // a field without its box is still tapped into
  background_->addTouchListener([this](const TouchEvent& ev) {
    if (ev.phase == TouchEvent::Ended && !removed())
      e_.setKeyboardFocus(std::static_pointer_cast<TextField>(shared_from_this()));
    return true;
  });
  placeholder_ = make<Text>(this, e_.fonts(), "", "", h_ * 0.6f);
  placeholder_->setAnchor(0, 0.5f);
  placeholder_->color = {0.6f, 0.6f, 0.6f, 1};
  shown_ = make<Text>(this, e_.fonts(), "", "", h_ * 0.6f);
  shown_->setAnchor(0, 0.5f);
  caret_ = make<Rect>(this, 2, h_ * 0.7f);
  caret_->setAnchor(0, 0.5f);
  caret_->setFillColor({0.1f, 0.1f, 0.1f, 1});
  layout();
}

void TextField::setWidth(float w) {
  w_ = std::max(0.0f, w);
  background_->setWidth(w_);
  layout();
}

void TextField::setHeight(float h) {
  h_ = std::max(0.0f, h);
  background_->setHeight(h_);
  layout();
}

void TextField::setText(std::string t) {
  text_ = oneLine(t);
  layout();
}

void TextField::setFont(const std::string& font) {
  shown_->setFont(font);
  placeholder_->setFont(font);
  layout();
}

void TextField::setFontSize(float size) {
  shown_->setFontSize(size);
  placeholder_->setFontSize(size);
  layout();
}

void TextField::setTextColor(Color c) {
  shown_->color = c;
}

void TextField::setPlaceholder(const std::string& text) {
  placeholder_->setText(text);
  layout();
}

void TextField::setHasBackground(bool on) {
  background_->isVisible = on;
  layout();
}

bool TextField::hasBackground() const {
  return background_->isVisible;
}

bool TextField::focused() const {
  return e_.keyboardFocus().get() == this;
}

void TextField::layout() {
  clip_ = Bounds::of(0, 0, w_, h_);
  float pad = hasBackground() ? kPadding : 0;
  shown_->setText(text_);
  // Text longer than the box keeps its end in view, where the typing happens.
  float textW = shown_->measured().width;
  // With width 200, padding 8 and a caret 2 wide, a text of 100 starts at min(8, 90) = 8, while
  // one of 250 starts at min(8, -60) = -60 and loses its beginning to the clip.
  float x = std::min(pad, w_ - pad - textW - caret_->width());
  shown_->setPosition(x, h_ * 0.5f);
  placeholder_->setPosition(pad, h_ * 0.5f);
  placeholder_->isVisible = text_.empty();
  caret_->setPosition(x + textW, h_ * 0.5f);
  caret_->isVisible = focused();
}

void TextField::dumpFields(nlohmann::json& j) const {
  j["text"] = text_;
}

void TextField::emit(TextFieldEvent::Phase phase, std::string oldText, std::string newText) {
  auto self = shared_from_this_or_null();  // a listener may remove the field
  TextFieldEvent ev{phase, std::move(oldText), std::move(newText), this};
  // Copied because a listener may call addListener(), which can reallocate listeners_ during the
  // loop.
  auto listeners = listeners_;
  for (auto& l : listeners) e_.runtime().guard([&] { l(ev); }, "text field");
}

// The text is stored and laid out before the event goes out, so a listener that calls setText()
// has the last word. The event carries copies, which such a rewrite does not alter.
void TextField::changeTo(std::string t) {
  std::string old = text_;
  text_ = std::move(t);
  layout();
  if (text_ != old) emit(TextFieldEvent::Editing, std::move(old), text_);
}

void TextField::insertText(const std::string& typed) {
  std::string add = oneLine(typed);
  if (add.empty() || removed()) return;
  changeTo(text_ + add);
}

void TextField::deleteBackward() {
  if (text_.empty() || removed()) return;
  std::string t = text_;
  // One character: the last lead byte and its continuation bytes.
  size_t cut = t.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
  // For "aé", bytes 61 C3 A9, cut steps back from A9 to C3 and the erase leaves "a".
  t.erase(cut);
  changeTo(std::move(t));
}

void TextField::pressReturn() {
  if (removed()) return;
  emit(TextFieldEvent::Submitted);
}

void TextField::handleSdlEvent(const SDL_Event& ev) {
  if (ev.type == SDL_TEXTINPUT) {
    insertText(ev.text.text);
  } else if (ev.type == SDL_KEYDOWN) {
    switch (ev.key.keysym.sym) {
      case SDLK_BACKSPACE:
        deleteBackward();
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        pressReturn();
        break;
      case SDLK_v:
        if ((ev.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
          // SDL allocates this string and leaves it to the caller to free.
          char* clip = SDL_GetClipboardText();
          if (clip) insertText(clip);
          SDL_free(clip);
        }
        break;
      default:
        break;
    }
  }
}

// Focus and SDL text input are switched before any listener runs, so a handler of the ended phase
// already sees the new state. Moving the focus to the field that has it sends no events.
void TextField::moveKeyboardFocus(Engine& e, const std::shared_ptr<TextField>& to) {
  auto from = e.keyboardFocus_.lock();
  if (from == to) return;
  e.keyboardFocus_ = to;
  if (!e.keyboardHook_) {
    // Added once; it looks the focus up at each event, so later moves need not touch it.
    e.keyboardHook_ = e.addSdlEventHook([&e](const SDL_Event& ev) {
      if (auto f = e.keyboardFocus(); f && !f->removed()) f->handleSdlEvent(ev);
    });
  }
  if (to)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  if (from) {
    // layout() reads focused(), so it runs after the switch to hide the old caret here and show
    // the new one below.
    from->layout();
    from->emit(TextFieldEvent::Ended);
  }
  if (to) {
    to->layout();
    to->emit(TextFieldEvent::Began);
  }
}

}  // namespace engine
