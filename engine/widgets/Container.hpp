#pragma once
// A clipping container: a group that draws and takes touches only inside a rectangle of its own
// width and height, which can change at run time (directly or through a width/height transition).
// The anchor places the rectangle around the container's origin, where its children's origin is:
// with the default centre anchor a child at (0, 0) sits in the middle of the rectangle.

#include "engine/display/DisplayObject.hpp"

namespace engine {

class Container : public Group {
 public:
  Container(float width = 0, float height = 0);
  const char* typeName() const override { return "container"; }

  float width() const override { return w_; }
  float height() const override { return h_; }
  void setWidth(float w) override;
  void setHeight(float h) override;

  Point anchorOffset() const override { return {0, 0}; }
  Bounds localBounds() const override { return rect(); }
  const Bounds* clipRect() const override;

 private:
  Bounds rect() const;
  Watched<float> w_, h_;
  mutable Bounds clip_;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace engine
