/*
 * Turns the touches on registered pieces into one drag at a time and decides which target, if any,
 * takes the dropped piece. A piece's listener leads to onTouch, which takes the focus when a touch
 * begins, moves the piece with the finger and hands the end of the touch to drop. isFocus,
 * touchId_ and draggedKey_ together describe the drag under way and are set and cleared together
 * with the touch focus. Pieces are not moved back or marked as placed here; that is left to the
 * callbacks.
 */
#include "app/sceneWidgets/DragToTarget.hpp"

#include <cmath>

#include "engine/input/Touch.hpp"

namespace app {

DragToTarget::DragToTarget(engine::TouchInput& touch, DragToTargetDef def)
    : touch_(touch), def_(std::move(def)), round_(std::make_shared<int>(0)) {}

DragToTarget::~DragToTarget() {
  cancel();
}

DragPiece& DragToTarget::addPiece(std::shared_ptr<engine::DisplayObject> object, std::string key,
                                  const engine::DisplayObject* picture) {
  // Allocated on its own, so the reference returned and the pointer in the listener survive the
  // growth of pieces_. The picture is held as a plain pointer and must live as long as the piece
  // is registered.
  auto p = std::make_unique<DragPiece>();
  p->object = std::move(object);
  p->picture = picture ? picture : p->object.get();
  p->key = std::move(key);
  p->startX = p->object->x;
  p->startY = p->object->y;
  DragPiece* raw = p.get();
  std::weak_ptr<int> round = round_;
  p->object->addTouchListener([this, raw, round](const engine::TouchEvent& e) {
    // Tested before anything else, because this and raw may already be gone when the token has
    // expired.
    if (round.expired()) return false;
    return onTouch(*raw, e);
  });
  pieces_.push_back(std::move(p));
  return *raw;
}

DragTarget& DragToTarget::addTarget(std::shared_ptr<engine::DisplayObject> object, std::string key,
                                    const engine::DisplayObject* picture) {
  auto t = std::make_unique<DragTarget>();
  t->object = std::move(object);
  t->picture = picture ? picture : t->object.get();
  t->key = std::move(key);
  targets_.push_back(std::move(t));
  return *targets_.back();
}

void DragToTarget::clear() {
  // Must come before the pieces are destroyed, since it looks through them for the focus to
  // release.
  cancel();
  round_ = std::make_shared<int>(0);
  pieces_.clear();
  targets_.clear();
}

// onDrop is not called, so the piece stays where the finger left it; startX and startY still tell
// where it was picked up.
void DragToTarget::cancel() {
  for (auto& p : pieces_) {
    if (!p->isFocus) continue;
    p->isFocus = false;
    if (touch_.focus(touchId_) == p->object.get()) touch_.setFocus(nullptr, touchId_);
  }
  draggedKey_.clear();
}

DragPiece* DragToTarget::pieceOf(const engine::DisplayObject* object) const {
  for (auto& p : pieces_)
    if (p->object.get() == object) return p.get();
  return nullptr;
}

DragPiece* DragToTarget::dragged() const {
  for (auto& p : pieces_)
    if (p->isFocus) return p.get();
  return nullptr;
}

engine::Point DragToTarget::pictureCentre(const engine::DisplayObject& o) {
  engine::Bounds b = o.contentBounds();
  return {static_cast<float>((b.xMin + b.xMax) / 2), static_cast<float>((b.yMin + b.yMax) / 2)};
}

bool DragToTarget::centresWithin(const engine::DisplayObject& a, const engine::DisplayObject& b, float t) {
  return pointsWithin(pictureCentre(a), pictureCentre(b), t);
}

// The window is a square, not a circle: with t = 50, centres 45 apart on both axes pass although
// they are about 64 apart in a straight line.
bool DragToTarget::pointsWithin(engine::Point a, engine::Point b, float t) {
  return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t;
}

bool DragToTarget::within(const DragPiece& p, const DragTarget& t) const {
  if (!p.picture || !t.picture || t.object->removed()) return false;
  return centresWithin(*p.picture, *t.picture, def_.tolerance);
}

std::vector<DragTarget*> DragToTarget::targetsWithin(const DragPiece& p) const {
  std::vector<DragTarget*> out;
  for (auto& t : targets_)
    if (within(p, *t)) out.push_back(t.get());
  return out;
}

// When several targets qualify, the one added first wins, even if a later one is nearer.
DragTarget* DragToTarget::acceptingTarget(const DragPiece& p) const {
  for (auto& t : targets_)
    if (t->key == p.key && within(p, *t)) return t.get();
  return nullptr;
}

bool DragToTarget::onTouch(DragPiece& p, const engine::TouchEvent& e) {
  using Phase = engine::TouchEvent::Phase;
  // Read first: a drop may end the round, and with it this rule's pieces.
  const bool consume = def_.consumeWhileOpen;
  if (!p.isFocus) {
    // Only a touch that begins on a piece in play, with the gate open, starts a drag; the rest
    // of a touch that began otherwise does nothing.
    const bool open = !def_.gateOpen || def_.gateOpen();
    // Gate, inPlay and placed are tested only before a drag starts; closing the gate in the middle
    // of one does not end it.
    if (!open || !p.inPlay || p.placed) return false;
    if (e.phase != Phase::Began || dragged()) return def_.consumeWhileOpen;
    p.isFocus = true;
    touchId_ = e.id;
    touch_.setFocus(p.object, e.id);
    // Taken afresh at each pick, so the start is where the piece stood this time and not where it
    // was when added.
    p.startX = p.object->x;
    p.startY = p.object->y;
    draggedKey_ = p.key;
    if (def_.onPick) def_.onPick(p);
    return def_.consumeWhileOpen;
  }
  switch (e.phase) {
    case Phase::Began:
      break;
    case Phase::Moved: {
      engine::Point at{e.x, e.y};
      // Events come in content units while x and y belong to the parent's frame. A finger at (100,
      // 200) in that frame with an offset of (0, 33) puts the piece at (100, 233).
      if (engine::Group* parent = p.object->parent()) at = parent->contentToLocal(e.x, e.y);
      p.object->setPosition(at.x + def_.offset.x, at.y + def_.offset.y);
      if (def_.onMove) def_.onMove(p);
      break;
    }
    case Phase::Ended:
    case Phase::Cancelled:
      // A cancelled touch is a drop where the piece stands now.
      drop(p, e.id);
      break;
  }
  return consume;
}

void DragToTarget::drop(DragPiece& p, int touchId) {
  p.isFocus = false;
  if (touch_.focus(touchId) == p.object.get()) touch_.setFocus(nullptr, touchId);
  DragTarget* t = acceptingTarget(p);
  draggedKey_.clear();
  // Called last, with the drag state already cleared, so the callback may call clear(); p may be
  // destroyed by then and must not be used after it.
  if (def_.onDrop) def_.onDrop(p, t);
}

}  // namespace app
