/*
 * Does the arithmetic for placing things on the screen. Affine composes transforms and carries
 * points and boxes between coordinate spaces, and Bounds gathers points or other boxes into one
 * box. A default Bounds is inverted and a default Affine is the identity, so either can start a
 * running result without a special first step.
 */
#pragma once
// Small value types shared by the display tree and the renderer.

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Point {
  float x = 0, y = 0;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// An axis-aligned box; empty when nothing was added to it.
struct Bounds {
  float xMin = std::numeric_limits<float>::infinity();
  float yMin = std::numeric_limits<float>::infinity();
  float xMax = -std::numeric_limits<float>::infinity();
  float yMax = -std::numeric_limits<float>::infinity();

  static Bounds of(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }
  // A box of zero width is not empty: adding the single point (3, 5) gives 3..3 by 5..5.
  bool empty() const { return xMax < xMin || yMax < yMin; }
  float width() const { return empty() ? 0 : xMax - xMin; }
  float height() const { return empty() ? 0 : yMax - yMin; }
  void add(float x, float y) {
    xMin = std::min(xMin, x);
    yMin = std::min(yMin, y);
    xMax = std::max(xMax, x);
    yMax = std::max(yMax, y);
  }
  void add(const Bounds& b) {
    if (b.empty()) return;
    add(b.xMin, b.yMin);
    add(b.xMax, b.yMax);
  }
  bool contains(float x, float y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
  Bounds intersect(const Bounds& o) const {
    // Boxes that do not meet come out inverted and so read as empty: 0..10 with 20..30 gives xMin
    // 20 and xMax 10.
    Bounds r{std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
    return r;
  }
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine inverse() const {
    float det = a * d - b * c;
    // A map that flattens the plane, such as a zero scale, has no inverse; the result sends every
    // point to (0, 0) instead of dividing by zero.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  bool axisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
  Bounds map(const Bounds& r) const {
    // All four corners are needed, since rotation can make any of them the outermost. A 10 by 10
    // square turned by 45 degrees gets a box about 14.1 wide.
    Bounds out;
    if (r.empty()) return out;
    for (auto [px, py] :
         {Point{r.xMin, r.yMin}, Point{r.xMax, r.yMin}, Point{r.xMin, r.yMax}, Point{r.xMax, r.yMax}}) {
      Point p = apply(px, py);
      out.add(p.x, p.y);
    }
    return out;
  }
};

}  // namespace engine
