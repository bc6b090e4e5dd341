#include "engine/widgets/Container.hpp"

#include <algorithm>

namespace engine {

Container::Container(float width, float height) : w_(std::max(0.0f, width)), h_(std::max(0.0f, height)) {}

void Container::setWidth(float w) {
  w_ = std::max(0.0f, w);
}
void Container::setHeight(float h) {
  h_ = std::max(0.0f, h);
}

Bounds Container::rect() const {
  return Bounds::of(-anchorX * w_, -anchorY * h_, w_, h_);
}

const Bounds* Container::clipRect() const {
  // The anchor is a plain field that may change at any time, so the rectangle is taken fresh.
  clip_ = rect();
  return &clip_;
}

}  // namespace engine
