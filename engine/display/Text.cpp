/*
 * Keeps a string with its font, size and wrapping width, and measures it lazily: the setters here
 * mark the cached metrics stale, and the next call that needs a measured size refreshes them.
 */
#include "engine/display/Text.hpp"

#include <nlohmann/json.hpp>

#include "engine/render/Renderer.hpp"

namespace engine {

Text::Text(Fonts& fonts, std::string text, std::string font, float size, float wrapWidth)
    : fonts_(fonts),
      text_(std::move(text)),
      font_(font.empty() ? Fonts::kSystemFont : std::move(font)),
      size_(size),
      wrap_(wrapWidth) {}

void Text::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  dirty_ = true;
  markDisplayChanged();
}
void Text::setFont(std::string f) {
  font_ = std::move(f);
  dirty_ = true;
  markDisplayChanged();
}
void Text::setFontSize(float s) {
  size_ = s;
  dirty_ = true;
  markDisplayChanged();
}
void Text::setWrapWidth(float w) {
  // A negative width becomes 0, which turns wrapping off; setWidth ends up here too.
  wrap_ = std::max(0.0f, w);
  dirty_ = true;
  markDisplayChanged();
}

TextMetrics Text::measured() const {
  if (dirty_) {
    metrics_ = fonts_.measure(font_, size_, text_, wrap_);
    dirty_ = false;
  }
  return metrics_;
}

float Text::width() const {
  // A wrapping text reports its full wrapping width even when its lines are shorter: 150 units of
  // text wrapped at 200 give 200.
  return wrap_ > 0 ? wrap_ : measured().width;
}
float Text::height() const {
  return fixedHeight_ > 0 ? fixedHeight_ : measured().height;
}

void Text::draw(Renderer& r, const Affine& m, float alpha) const {
  TextStyle st{font_, size_, align, wrap_};
  r.drawText(st, text_, m, width(), height(), color, alpha, blendMode);
}

void Text::dumpFields(nlohmann::json& j) const {
  j["text"] = text_;
}

}  // namespace engine
