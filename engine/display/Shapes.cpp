/*
 * Builds outlines for vector shapes, hands them to the renderer and answers whether a point hits
 * them. Rect, Circle and Polygon go through drawPaint(), while Line sends its growing point list
 * under an id of its own. Hit tests and outlines share geometry coordinates, which for Rect and
 * Circle start at the box's top-left corner and for Line and Polygon are those of their points.
 */
#include "engine/display/Shapes.hpp"

#include <atomic>
#include <cmath>

#include "engine/render/Renderer.hpp"

namespace engine {
namespace {
constexpr float kTau = 6.2831853f;

// The stroke goes on after the fill because its inner half lies over the filled area. A shape with
// neither draws nothing.
void drawPaint(Renderer& r, const Paint& p, const std::vector<Point>& outline, bool convex, const Affine& m,
               float alpha, BlendMode blend) {
  if (p.hasFill && p.fill.get().a > 0) {
    if (convex)
      r.fillConvex(outline, m, p.fill, alpha, blend);
    else
      r.fillPolygon(outline, m, p.fill, alpha, blend);
  }
  if (p.strokeWidth > 0 && p.stroke.get().a > 0)
    r.strokePolyline(outline, true, p.strokeWidth, m, p.stroke, alpha, blend);
}
}  // namespace

// The radius is held to half the shorter side: a 100 x 40 box asking for 50 gets 20. Each corner
// then has 20 / 2 = 10 steps and 11 points. Corners run from top right through bottom right and
// bottom left to top left, matching the order of the start angles.
std::vector<Point> Rect::outline() const {
  float w = width(), h = height();
  float rad = std::clamp(cornerRadius.get(), 0.0f, std::min(w, h) * 0.5f);
  if (rad <= 0) return {{0, 0}, {w, 0}, {w, h}, {0, h}};
  std::vector<Point> pts;
  const int seg = std::clamp(static_cast<int>(rad / 2), 4, 16);
  const Point centres[4] = {{w - rad, rad}, {w - rad, h - rad}, {rad, h - rad}, {rad, rad}};
  for (int c = 0; c < 4; ++c) {
    float start = -kTau / 4 + c * kTau / 4;
    for (int i = 0; i <= seg; ++i) {
      float t = start + (kTau / 4) * i / seg;
      pts.push_back({centres[c].x + std::cos(t) * rad, centres[c].y + std::sin(t) * rad});
    }
  }
  return pts;
}

void Rect::draw(Renderer& r, const Affine& m, float alpha) const {
  drawPaint(r, paint, outline(), true, m, alpha, blendMode);
}

// True only for a plain opaque fill with square corners that covers the whole target; anything
// less could let what lies behind show.
bool Rect::coversTarget(Renderer& r, const Affine& m, float alpha) const {
  return alpha >= 1 && paint.hasFill && paint.fill.get().a >= 1 && cornerRadius <= 0 &&
         blendMode == BlendMode::Normal && r.boxCoversTarget(m, width(), height());
}

// The centre is (rad, rad), and the edge itself counts as inside.
bool Circle::containsLocal(float gx, float gy) const {
  float rad = radius(), dx = gx - rad, dy = gy - rad;
  return dx * dx + dy * dy <= rad * rad;
}

void Circle::draw(Renderer& r, const Affine& m, float alpha) const {
  float rad = radius();
  // Radius 50 at 2 pixels per unit gives 50 sides; small circles keep at least 16 and large ones
  // stop at 96.
  int seg = std::clamp(static_cast<int>(rad * r.pixelsPerUnit() / 2), 16, 96);
  std::vector<Point> pts;
  pts.reserve(seg);
  for (int i = 0; i < seg; ++i) {
    float t = kTau * i / seg;
    pts.push_back({rad + std::cos(t) * rad, rad + std::sin(t) * rad});
  }
  drawPaint(r, paint, pts, true, m, alpha, blendMode);
}

// The first id is 1, and the atomic counter keeps ids distinct across threads.
uint64_t Line::Key::next() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

Line::Line(float x1, float y1, float x2, float y2) {
  x = x1;
  y = y1;
  points_ = {{0, 0}, {x2 - x1, y2 - y1}};
}

void Line::append(float px, float py) {
  points_.push_back({px - x, py - y});
  markDisplayChanged();
}

// Widened by half the stroke on each side: points (0, 0) and (10, 4) with width 6 give -3 to 13
// and -3 to 7.
Bounds Line::localBounds() const {
  Bounds b;
  for (auto& p : points_) b.add(p.x, p.y);
  if (b.empty()) return b;
  float h = strokeWidth * 0.5f;
  return {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
}

// Measures the distance to the nearest point of each segment. Thin lines still catch points within
// 1 unit. Clamping t stops at the ends: for (0, 0) to (10, 0) with width 4, the point (12, 0)
// gives t = 1 and a distance of 2, a hit. Fewer than two points never hit.
bool Line::containsLocal(float gx, float gy) const {
  float h = std::max(strokeWidth * 0.5f, 1.0f);
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    Point a = points_[i], b = points_[i + 1];
    float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero, so it is treated as its first point.
    float t = len2 > 0 ? std::clamp(((gx - a.x) * dx + (gy - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
    float ex = a.x + t * dx - gx, ey = a.y + t * dy - gy;
    if (ex * ex + ey * ey <= h * h) return true;
  }
  return false;
}

void Line::draw(Renderer& r, const Affine& m, float alpha) const {
  // Points are only ever appended, which lets the renderer keep what is drawn of a long line.
  r.strokeGrowingPolyline(key_.id, points_, strokeWidth, m, strokeColor, alpha, blendMode, roundCaps);
}

Polygon::Polygon(std::vector<Point> vertices) : vertices_(std::move(vertices)) {
  for (auto& p : vertices_) vbounds_.add(p.x, p.y);
}

// With x from 10 to 30 and anchorX 0.5 the offset is -20, which puts the middle of the bounds on
// the object's position.
Point Polygon::anchorOffset() const {
  if (vbounds_.empty()) return {0, 0};
  return {-(vbounds_.xMin + anchorX * vbounds_.width()), -(vbounds_.yMin + anchorY * vbounds_.height())};
}

// Counts the edges crossed to the right of the point; an odd count means inside. The y test counts
// a shared vertex once and skips level edges, which also keeps the division from meeting zero.
// With no vertices j wraps, but the loop never runs.
bool Polygon::containsLocal(float gx, float gy) const {
  bool inside = false;
  for (size_t i = 0, j = vertices_.size() - 1; i < vertices_.size(); j = i++) {
    const Point &a = vertices_[i], &b = vertices_[j];
    if ((a.y > gy) != (b.y > gy) && gx < (b.x - a.x) * (gy - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

void Polygon::draw(Renderer& r, const Affine& m, float alpha) const {
  drawPaint(r, paint, vertices_, false, m, alpha, blendMode);
}

}  // namespace engine
