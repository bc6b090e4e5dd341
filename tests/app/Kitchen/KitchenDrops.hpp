#pragma once
// The seeded drop that the kitchen's soaks repeat: what a finger can take now, where it takes it,
// a point on the screen to let it go, and the drag there. The soak test and the long soak in bench/
// share it, so that both play the same drops from the same seed.

#include <algorithm>

#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/input/Touch.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace kitchentest {

// A shown picture object that takes touches, or a sprite whose drag is on, neither of them away in
// the dustbin.
inline bool takeable(const app::kitchen::KitchenObject& o) {
  if (!o.isVisible || o.isPuttedIntoDusbin || o.xScale < 0.01f) return false;
  if (auto* i = dynamic_cast<const app::kitchen::InteractiveObject*>(&o))
    return i->enabled && !i->isSticker();
  if (auto* s = dynamic_cast<const app::kitchen::SpriteAnimation*>(&o)) return s->dragEnabled();
  return false;
}

// Scrolls the object into view and gives where a finger takes it: its place, or for a sprite the
// middle of what its frame draws.
inline engine::Point grabPoint(app::kitchen::KitchenObject& o) {
  engine::scrollIntoView(o);
  engine::Point from = o.parent()->localToContent(o.x, o.y);
  if (auto* s = dynamic_cast<app::kitchen::SpriteAnimation*>(&o)) {
    const engine::Bounds b = s->drawnBounds();
    from = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  return from;
}

// A point up to 500 across and 300 up or down from `from`, kept on a w x h screen; `uniform(lo, hi)`
// draws from the seeded generator, across first.
template <class Uniform>
engine::Point dropPoint(engine::Point from, Uniform& uniform, float w, float h) {
  const float x = std::clamp(from.x + uniform(-500, 500), 2.0f, w - 2);
  const float y = std::clamp(from.y + uniform(-300, 300), 2.0f, h - 2);
  return {x, y};
}

// Press at `from`, five moves to `to` and the lift, `advance(34)` between each.
template <class Advance>
void dragInFiveMoves(engine::TouchInput& touch, Advance advance, engine::Point from, engine::Point to) {
  touch.inject(engine::TouchEvent::Began, from.x, from.y);
  advance(34);
  for (int i = 1; i <= 5; ++i) {
    touch.inject(engine::TouchEvent::Moved, from.x + (to.x - from.x) * i / 5,
                 from.y + (to.y - from.y) * i / 5);
    advance(34);
  }
  touch.inject(engine::TouchEvent::Ended, to.x, to.y);
}

}  // namespace kitchentest
