#pragma once
// An in-app single-line text field, standing in for a phone's native one. A tap gives it the
// keyboard focus (Engine::setKeyboardFocus; null takes the keyboard away from every field);
// typed text (SDL text input), backspace and return reach the focused field. Its listeners get
// the phases began (it got the focus), editing (the text changed: old and new text; a listener
// may rewrite the text with setText), ended (it lost the focus) and submitted (return).
// insertText, deleteBackward and pressReturn act as the keyboard would, for tests and scripts.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace engine {

class Engine;
class Rect;
class Text;
class TextField;

struct TextFieldEvent {
  enum Phase { Began, Editing, Ended, Submitted };
  Phase phase = Began;
  std::string oldText, newText;  // editing: the text before and after the change
  TextField* target = nullptr;
  const char* phaseName() const;
};

using TextFieldListener = std::function<void(const TextFieldEvent&)>;

class TextField : public Group {
 public:
  TextField(Engine& e, float width, float height);
  const char* typeName() const override { return "textField"; }

  const std::string& text() const { return text_; }
  // Sets the text without an editing event (a listener rewriting the text calls this).
  void setText(std::string t);

  void setFont(const std::string& font);
  void setFontSize(float size);
  void setTextColor(Color c);
  void setPlaceholder(const std::string& text);  // shown while the field is empty
  // A rounded white box behind the text (on at first).
  void setHasBackground(bool on);
  bool hasBackground() const;

  void addListener(TextFieldListener fn) { listeners_.push_back(std::move(fn)); }
  bool focused() const;

  // What the keyboard does to the focused field.
  void insertText(const std::string& typed);
  void deleteBackward();
  void pressReturn();
  void handleSdlEvent(const SDL_Event& ev);

  float width() const override { return w_; }
  float height() const override { return h_; }
  void setWidth(float w) override;
  void setHeight(float h) override;
  Point anchorOffset() const override { return {-anchorX * w_, -anchorY * h_}; }
  Bounds localBounds() const override { return Bounds::of(0, 0, w_, h_); }
  const Bounds* clipRect() const override { return &clip_; }
  void dumpFields(nlohmann::json& j) const override;

  // Moves the keyboard focus, with the ended and began phases (Engine::setKeyboardFocus).
  static void moveKeyboardFocus(Engine& e, const std::shared_ptr<TextField>& to);

 private:
  void emit(TextFieldEvent::Phase phase, std::string oldText = {}, std::string newText = {});
  void changeTo(std::string t);
  void layout();

  Engine& e_;
  Watched<float> w_, h_;
  Bounds clip_;
  std::string text_;
  std::shared_ptr<Rect> background_, caret_;
  std::shared_ptr<Text> shown_, placeholder_;
  std::vector<TextFieldListener> listeners_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace engine
