#pragma once
// Text in a font of the font table. Without a wrapping width it is one line (newlines still
// break); with one, it wraps and its width is that width. It measures itself with the engine's
// fonts, which must outlive it.

#include <string>

#include "engine/display/DisplayObject.hpp"
#include "engine/render/Fonts.hpp"

namespace engine {

class Text : public DisplayObject {
 public:
  Text(Fonts& fonts, std::string text, std::string font, float size, float wrapWidth = 0);
  const char* typeName() const override { return "text"; }

  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& font() const { return font_; }
  void setFont(std::string f);
  float fontSize() const { return size_; }
  void setFontSize(float s);
  float wrapWidth() const { return wrap_; }
  void setWrapWidth(float w);
  Watched<TextAlign> align{TextAlign::Left};
  Watched<Color> color{Color{0, 0, 0, 1}};
  void setFillColor(Color c) { color = c; }

  // The measured size of the text itself (without the box's width).
  TextMetrics measured() const;
  float width() const override;
  float height() const override;
  void setWidth(float w) override { setWrapWidth(w); }
  void setHeight(float h) override {
    if (h != fixedHeight_) markDisplayChanged();
    fixedHeight_ = h;
  }

  void draw(Renderer& r, const Affine& toContent, float alpha) const override;
  void dumpFields(nlohmann::json& j) const override;

 private:
  Fonts& fonts_;
  std::string text_, font_;
  float size_ = 16, wrap_ = 0, fixedHeight_ = 0;
  mutable bool dirty_ = true;
  mutable TextMetrics metrics_;
};

}  // namespace engine
