/*
 * Keeps the display tree consistent and walks it for drawing and touches. Group::insert and
 * Group::detach change a child's parent pointer and the child list together and mark the display
 * changed; removal is a detach followed by clearing the listeners down the subtree. Drawing and
 * hit testing go down from a group, multiplying each child's localTransform into the matrix they
 * were given, while contentTransform climbs the parents to build the same product. Children are
 * painted from the bottom up and hit-tested from the top down.
 */
#include "engine/display/DisplayObject.hpp"

#include <algorithm>

#include "engine/core/LoopThread.hpp"
#include "engine/display/Mask.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

const char* TouchEvent::phaseName() const {
  switch (phase) {
    case Began:
      return "began";
    case Moved:
      return "moved";
    case Ended:
      return "ended";
    case Cancelled:
      return "cancelled";
  }
  return "";
}

DisplayObject::~DisplayObject() = default;

float DisplayObject::get(Prop p) const {
  switch (p) {
    case Prop::X:
      return x;
    case Prop::Y:
      return y;
    case Prop::XScale:
      return xScale;
    case Prop::YScale:
      return yScale;
    case Prop::Rotation:
      return rotation;
    case Prop::Alpha:
      return alpha;
    case Prop::Width:
      return width();
    case Prop::Height:
      return height();
  }
  return 0;
}

// Width and height go through the virtual setters, so on a plain Group they change nothing.
void DisplayObject::set(Prop p, float v) {
  switch (p) {
    case Prop::X:
      x = v;
      break;
    case Prop::Y:
      y = v;
      break;
    case Prop::XScale:
      xScale = v;
      break;
    case Prop::YScale:
      yScale = v;
      break;
    case Prop::Rotation:
      rotation = v;
      break;
    case Prop::Alpha:
      // Values out of range are cut here, so 1.5 is stored as 1; a direct assignment to alpha is
      // not limited.
      alpha = std::clamp(v, 0.0f, 1.0f);
      break;
    case Prop::Width:
      setWidth(v);
      break;
    case Prop::Height:
      setHeight(v);
      break;
  }
}

void DisplayObject::markRemoved() {
  removed_ = true;
  touchListeners_.clear();
  tapListeners_.clear();
  hitFilter = nullptr;
  if (auto* g = dynamic_cast<Group*>(this))
    for (auto& c : g->children_) c->markRemoved();
}

void DisplayObject::removeSelf() {
  checkLoopThread("DisplayObject::removeSelf");
  if (removed_) return;
  // The parent's list may hold the last reference, and detach drops it; without this one
  // markRemoved would run on a destroyed object.
  auto keep = shared_from_this_or_null();
  if (parent_) parent_->detach(this);
  markRemoved();
}

void DisplayObject::toFront() {
  if (!parent_) return;
  // Both locals are needed: detach clears parent_, and self keeps the object alive until insert
  // puts it back.
  auto* p = parent_;
  auto self = p->children_[p->indexOf(this)];
  p->detach(this);
  p->insert(self);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  auto* p = parent_;
  auto self = p->children_[p->indexOf(this)];
  p->detach(this);
  p->insert(0, self);
}

Affine DisplayObject::localTransform() const {
  // Read from right to left: anchor shift, scale, rotation, move. A 100 by 40 object at (200, 100)
  // with anchors of 0.5 has the offset (-50, -20), so its geometry corner (0, 0) lands at (150,
  // 80) and its centre at (200, 100).
  Point off = anchorOffset();
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(off.x, off.y);
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Point DisplayObject::localToContent(float lx, float ly) const {
  // Local coordinates are relative to the object's origin (x, y), before the anchor offset.
  Point off = anchorOffset();
  // contentTransform adds the anchor offset, so it is taken off first; the local point (0, 0) then
  // ends at the object's origin.
  return contentTransform().apply(lx - off.x, ly - off.y);
}

Point DisplayObject::contentToLocal(float cx, float cy) const {
  Point g = contentTransform().inverse().apply(cx, cy);
  Point off = anchorOffset();
  return {g.x + off.x, g.y + off.y};
}

Bounds DisplayObject::contentBounds() const {
  return contentTransform().map(localBounds());
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
  if (removed_ || touchListeners_.empty()) return false;
  auto self = shared_from_this_or_null();  // a listener may remove the object
  // A listener may add listeners or clear them, which would break a loop over the member. The copy
  // means such changes take effect from the next event.
  auto listeners = touchListeners_;
  TouchEvent ev = e;
  ev.target = this;
  for (auto& l : listeners)
    if (l(ev)) return true;
  return false;
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
  if (removed_ || tapListeners_.empty()) return false;
  auto self = shared_from_this_or_null();
  auto listeners = tapListeners_;
  TapEvent ev = e;
  ev.target = this;
  for (auto& l : listeners)
    if (l(ev)) return true;
  return false;
}

void DisplayObject::setMask(std::shared_ptr<Mask> m) {
  if (m != mask_) markDisplayChanged();
  mask_ = std::move(m);
}

void drawObject(Renderer& r, const DisplayObject& obj, const Affine& toContent, float alpha) {
  if (obj.mask() && obj.mask()->usable())
    drawMasked(r, obj, toContent, alpha);
  else
    obj.draw(r, toContent, alpha);
}

std::shared_ptr<DisplayObject> DisplayObject::shared_from_this_or_null() {
  // Gives null, where shared_from_this would throw, for an object that no shared pointer owns.
  return weak_from_this().lock();
}

// --- Group ---

void Group::insert(ObjectPtr child) {
  insert(children_.size(), std::move(child));
}

void Group::insert(size_t index, ObjectPtr child) {
  checkLoopThread("Group::insert");
  if (!child || child.get() == this) return;
  if (child->parent_) child->parent_->detach(child.get());
  child->parent_ = this;
  child->removed_ = removed_;
  // Clamped after the detach, because moving a child within its own group shortens the list. With
  // A, B, C, insert(2, A) first leaves B, C and then gives B, C, A.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
  markDisplayChanged();
}

void Group::detach(DisplayObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  auto keep = *it;  // erase would otherwise destroy it while we still touch it
  keep->parent_ = nullptr;
  children_.erase(it);
  markDisplayChanged();
}

int Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void Group::removeAllChildren() {
  // Each removeSelf erases from children_, so the loop runs over a copy.
  auto list = children_;
  for (auto& c : list) c->removeSelf();
}

// Worked out anew on each call by descending through the subtree, in the group's own coordinates.
// Hidden children do not count, but transparent ones do. The group's own transform is not used, so
// anchorOffset can call this without going round in a circle.
Bounds Group::childrenBounds() const {
  Bounds b;
  for (auto& c : children_) {
    if (!c->isVisible) continue;
    b.add(c->localTransform().map(c->localBounds()));
  }
  if (const Bounds* clip = clipRect()) b = b.empty() ? b : b.intersect(*clip);
  return b;
}

Point Group::anchorOffset() const {
  if (!anchorChildren) return {0, 0};
  Bounds b = childrenBounds();
  if (b.empty()) return {0, 0};
  // For children spanning x from 20 to 120 and anchorX 0.5 the offset is -(20 + 50) = -70, which
  // brings their middle to the group's origin.
  return {-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
}

void Group::draw(Renderer& r, const Affine& toContent, float a) const {
  const Bounds* clip = clipRect();
  if (clip) r.pushClip(toContent.map(*clip));
  drawChildren(r, toContent, a);
  if (clip) r.popClip();
}

bool Group::coversTarget(Renderer& r, const Affine& toContent, float a) const {
  if (clipRect()) return false;
  for (const auto& c : children_) {
    // A mask may leave holes, so a masked child does not count as a cover.
    if (!c->isVisible || c->alpha < 1 || c->mask()) continue;
    if (c->coversTarget(r, toContent * c->localTransform(), a)) return true;
  }
  return false;
}

void Group::drawChildren(Renderer& r, const Affine& toContent, float a) const {
  // What lies under an opaque picture or box that fills the screen (a full-screen overlay over
  // a still running screen) would be painted over at once: drawing starts at the topmost cover.
  size_t first = 0;
  // With five children and a cover at index 3, just 3 and 4 are drawn. The search stops at the
  // first cover found from the top; without one, first stays 0.
  for (size_t i = children_.size(); i-- > 0;) {
    const auto& c = children_[i];
    if (!c->isVisible || c->alpha < 1 || c->mask()) continue;
    if (c->coversTarget(r, toContent * c->localTransform(), a)) {
      first = i;
      break;
    }
  }
  for (size_t i = first; i < children_.size(); ++i) {
    const auto& c = children_[i];
    if (!c->isVisible || c->alpha <= 0) continue;
    drawObject(r, *c, toContent * c->localTransform(), a * c->alpha);
  }
}

// --- hit testing ---

namespace {
bool collect(const DisplayObject& o, const Affine& parentToContent, float cx, float cy,
             std::vector<DisplayObject*>& out) {
  if (o.removed() || !o.hitEligible()) return false;
  Affine m = parentToContent * o.localTransform();
  Point g = m.inverse().apply(cx, cy);
  if (o.hitFilter && !o.hitFilter(g.x, g.y)) return false;
  // Checked beside hitFilter rather than through it, so that a mask survives removal and
  // re-insertion (which clear hitFilter) and combines with a filter of the object's own.
  if (o.mask() && !o.mask()->hits(o, g.x, g.y)) return false;
  if (auto* grp = dynamic_cast<const Group*>(&o)) {
    if (const Bounds* clip = grp->clipRect(); clip && !clip->contains(g.x, g.y)) return false;
    bool any = false;
    const auto& kids = grp->children();
    // The call stands before "|| any" on purpose: the other way round, the first hit would
    // short-circuit the rest and objects lying beneath it would not be collected.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) any = collect(**it, m, cx, cy, out) || any;
    // Pushed after its children, and just when one of them was hit, so an empty spot in a group
    // takes no touch.
    if (any) out.push_back(const_cast<DisplayObject*>(&o));
    return any;
  }
  if (!o.containsLocal(g.x, g.y)) return false;
  out.push_back(const_cast<DisplayObject*>(&o));
  return true;
}
}  // namespace

void collectHits(const DisplayObject& root, float cx, float cy, std::vector<DisplayObject*>& out) {
  Affine parent;
  // The root may itself sit inside a tree, so the walk starts from its parent's full transform;
  // without a parent it starts from the identity.
  if (root.parent()) parent = root.parent()->contentTransform();
  collect(root, parent, cx, cy, out);
}

}  // namespace engine
