#pragma once
// A small RGBA picture in floating point (premultiplied alpha) with anti-aliased shape filling,
// scaled drawing of other pictures, and the few pixel filters the recipes need.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct RGBA {
  float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) colour, 0..1
};

// A fill: one colour, or a gradient between stops along a line or outward from a centre.
struct Paint {
  enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
  RGBA color{1, 1, 1, 1};
  std::vector<std::pair<float, RGBA>> stops;  // offset 0..1, colour
  float angle = 90;                           // linear: degrees, 90 = top to bottom
  float cx = 0.5f, cy = 0.5f, radius = 0.5f;  // radial, as fractions of the filled box
  RGBA at(float fx, float fy) const;          // fx, fy: position inside the filled box, 0..1
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return w_ <= 0 || h_ <= 0; }

  // Premultiplied access.
  float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
  const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

  // Source-over of one straight colour with a coverage.
  void blend(int x, int y, const RGBA& c, float coverage);

  // Fills the pixels whose signed distance (in pixels, negative inside) the function gives, over
  // the box bx, by, bw, bh, with the paint evaluated relative to that box. With strokeWidth > 0
  // only a band of that width around the edge is painted.
  void fillSdf(const std::function<float(float, float)>& sdf, float bx, float by, float bw, float bh,
               const Paint& paint, float strokeWidth = 0);

  // Clears the inside of a shape (a window that shows what lies behind the picture).
  void eraseSdf(const std::function<float(float, float)>& sdf, float bx, float by, float bw, float bh);

  // Draws another picture into the box, scaled with area averaging (down) or bilinear (up),
  // rotated by degrees about the box centre, multiplied by alpha.
  void draw(const Canvas& src, float bx, float by, float bw, float bh, float alpha = 1, float rotation = 0);

  // Filters.
  void tint(const RGBA& c);       // every colour becomes c, keeping coverage (silhouettes)
  void multiply(const RGBA& c);   // colour times c
  void hueRotate(float degrees);  // turns the hue, keeping brightness roughly
  void greyscale();               // luminance, still with its alpha
  // Every colour becomes c at the picture's mean brightness, darker or lighter as the original
  // was, so a coloured glyph takes any colour (white and brown too) and keeps its shading.
  void recolor(const RGBA& c);
  void mirror();                                      // left and right swapped
  void keepOnly(int x, int y, int w, int h);          // clears everything outside the rectangle
  void flattenMask();                                 // opaque greyscale: coverage times luminance on black
  Canvas outline(float radius, const RGBA& c) const;  // a band of radius pixels around the shape
  void fadeAlpha(float a);

  // 8-bit straight RGBA rows, top to bottom.
  std::vector<uint8_t> toRGBA8() const;
  static Canvas fromRGBA8(const uint8_t* data, int w, int h, int pitch);

 private:
  int w_ = 0, h_ = 0;
  std::vector<float> px_;
};

// Signed distances in pixels; negative inside.
float sdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r);
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float sdPolygon(float x, float y, const std::vector<std::array<float, 2>>& pts);

bool parseColor(const std::string& s, RGBA& out);

}  // namespace assetgen
