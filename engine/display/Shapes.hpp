#pragma once
// Vector display objects: rectangles (rounded or not), circles, lines and filled polygons.

#include <cstdint>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace engine {

// Fill and stroke shared by the vector shapes. A stroke straddles the outline.
struct Paint {
  Watched<Color> fill{Color{1, 1, 1, 1}};
  Watched<bool> hasFill{true};
  Watched<Color> stroke{Color{0, 0, 0, 1}};
  Watched<float> strokeWidth{0};
};

class Rect : public DisplayObject {
 public:
  Rect(float w = 0, float h = 0, float cornerRadius = 0) : cornerRadius(cornerRadius) { setSize(w, h); }
  const char* typeName() const override { return cornerRadius > 0 ? "roundedRect" : "rect"; }
  Paint paint;
  Watched<float> cornerRadius{0};
  void setFillColor(Color c) { paint.fill = c, paint.hasFill = true; }
  void setStrokeColor(Color c) { paint.stroke = c; }
  void draw(Renderer& r, const Affine& toContent, float alpha) const override;
  bool coversTarget(Renderer& r, const Affine& toContent, float alpha) const override;
  // The outline, as drawn (corner arcs included).
  std::vector<Point> outline() const;
};

class Circle : public DisplayObject {
 public:
  explicit Circle(float radius = 0) { setRadius(radius); }
  const char* typeName() const override { return "circle"; }
  Paint paint;
  float radius() const { return width() * 0.5f; }
  void setRadius(float r) { setSize(2 * r, 2 * r); }
  void setFillColor(Color c) { paint.fill = c, paint.hasFill = true; }
  bool containsLocal(float gx, float gy) const override;
  void draw(Renderer& r, const Affine& toContent, float alpha) const override;
};

// A polyline that can be extended point by point. Its points are relative to (x, y); the anchor
// does not move it.
class Line : public DisplayObject {
 public:
  Line() = default;
  // A line from (x1, y1) to (x2, y2) in parent coordinates: the object sits at the first point.
  Line(float x1, float y1, float x2, float y2);
  const char* typeName() const override { return "line"; }
  // Appends a point given in parent coordinates, like the first two.
  void append(float px, float py);
  void appendLocal(float lx, float ly) {
    points_.push_back({lx, ly});
    markDisplayChanged();
  }
  const std::vector<Point>& points() const { return points_; }
  Watched<Color> strokeColor{Color{0, 0, 0, 1}};
  Watched<float> strokeWidth{1};
  Watched<bool> roundCaps{false};
  void setStrokeColor(Color c) { strokeColor = c; }

  float width() const override { return localBounds().width(); }
  float height() const override { return localBounds().height(); }
  void setWidth(float) override {}
  void setHeight(float) override {}
  Point anchorOffset() const override { return {0, 0}; }
  Bounds localBounds() const override;
  bool containsLocal(float gx, float gy) const override;
  void draw(Renderer& r, const Affine& toContent, float alpha) const override;

 private:
  // Names the line to the renderer, which keeps what it drew of it; a copy is another line.
  struct Key {
    uint64_t id = next();
    Key() = default;
    Key(const Key&) : id(next()) {}
    Key& operator=(const Key&) {
      id = next();
      return *this;
    }
    static uint64_t next();
  };
  std::vector<Point> points_;
  Key key_;
};

// A filled simple polygon; its vertices are placed so that the anchor applies to their bounds.
class Polygon : public DisplayObject {
 public:
  explicit Polygon(std::vector<Point> vertices);
  const char* typeName() const override { return "polygon"; }
  Paint paint;
  void setFillColor(Color c) { paint.fill = c, paint.hasFill = true; }
  const std::vector<Point>& vertices() const { return vertices_; }
  float width() const override { return vbounds_.width(); }
  float height() const override { return vbounds_.height(); }
  void setWidth(float) override {}
  void setHeight(float) override {}
  Point anchorOffset() const override;
  Bounds localBounds() const override { return vbounds_; }
  bool containsLocal(float gx, float gy) const override;
  void draw(Renderer& r, const Affine& toContent, float alpha) const override;

 private:
  std::vector<Point> vertices_;
  Bounds vbounds_;
};

}  // namespace engine
