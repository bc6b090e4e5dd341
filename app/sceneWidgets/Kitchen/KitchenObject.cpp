/*
 * Moves a kitchen object between display groups and keeps what rides on it alongside. toBack()
 * records the layer group it inserted into, and checkIfObjPlacedInNewParent() later returns the
 * object to that group after it has lain in a container. Riders are raw pointers re-inserted after
 * their leader and snapped to it through enterFrame(). Insertion uses shared_from_this(), so an
 * object must already be held by a shared_ptr.
 */
#include "app/sceneWidgets/Kitchen/KitchenObject.hpp"

#include "app/sceneWidgets/Kitchen/KitchenScenePaths.hpp"
#include "engine/display/Image.hpp"

namespace app::kitchen {

// Members initialise in declaration order, and parentId and action stand before record_, so both
// are copied before the record is moved from.
KitchenObject::KitchenObject(engine::Runtime& rt, KitchenRecord record)
    : WidgetGroup(rt), parentId(record.parentId), action(record.action), record_(std::move(record)) {
  id = record_.id;
}

void KitchenObject::setLayerGroups(std::weak_ptr<engine::Group> layer, std::weak_ptr<engine::Group> objects) {
  layer_ = std::move(layer);
  objects_ = std::move(objects);
}

void KitchenObject::toBack() {
  auto g = layer_.lock();
  if (!g) return;
  g->insert(shared_from_this());
  actualParent_ = g;
}

void KitchenObject::toFront() {
  // actualParent_ is left alone, so an object lifted to the front still knows the layer it goes
  // back to.
  if (auto g = objects_.lock()) g->insert(shared_from_this());
}

void KitchenObject::attachTo(KitchenObject* leader, float dx, float dy) {
  attachedTo_ = leader;
  deltaX = dx;
  deltaY = dy;
}

void KitchenObject::enterFrame() {
  if (!attachedTo_) return;
  setPosition(attachedTo_->x + deltaX, attachedTo_->y + deltaY);
}

void KitchenObject::checkIfObjPlacedInNewParent() {
  if (!_isPlacedOnPot && !_isPlacedOnPlate && !_isPlacedOnPotTop) return;
  auto layer = actualParent_.lock();
  if (_newParent) {
    engine::Point p{_newParent->x, _newParent->y};
    if (auto* g = _newParent->parent(); g && layer) {
      // The container's position is in its own parent's coordinates, so it passes through content
      // coordinates to reach the layer's.
      const engine::Point c = g->localToContent(p.x, p.y);
      p = layer->contentToLocal(c.x, c.y);
    }
    setPosition(p.x, p.y);
  }
  if (!layer) return;
  layer->insert(shared_from_this());
  for (KitchenObject* f : attachedObjects) {
    layer->insert(f->shared_from_this());
    // Places the rider now, from the leader's new position, instead of a frame later.
    f->enterFrame();
  }
}

void KitchenObject::moveInto(KitchenObject& container, float px, float py) {
  container.insert(shared_from_this());
  setPosition(px, py);
  for (KitchenObject* f : attachedObjects) {
    container.insert(f->shared_from_this());
    f->enterFrame();
  }
}

engine::Point KitchenObject::boxSize() const {
  engine::Bounds b;
  // Objects lying in or on this one (a plate's fruit, the pan's egg) are not part of its size.
  for (const auto& c : children())
    if (!dynamic_cast<const KitchenObject*>(c.get())) b.add(c->localTransform().map(c->localBounds()));
  if (b.empty()) return {0, 0};
  return {b.width(), b.height()};
}

void KitchenObject::setVisible(bool visible) {
  isVisible = visible;
  if (body && !isSticker_) body->setEnabled(visible);
}

StaticImage::StaticImage(engine::Runtime& rt, KitchenRecord r) : KitchenObject(rt, std::move(r)) {
  const auto& row = record().row;
  auto pic = engine::make<engine::Image>(this, picturePath(record().name), row.value("width", 100.0f),
                                         row.value("height", 100.0f));
  pic->id = record().id + "_image";
}

}  // namespace app::kitchen
