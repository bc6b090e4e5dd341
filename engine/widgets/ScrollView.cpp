/*
 * Scrolls a content group behind a fixed clip rectangle by writing the group's x and y, limited by
 * clamp() to the scroll range. A touch on the background runs beginDrag(), follow() and release(),
 * and release() may start glide(), a frame listener that carries the motion on. Until undecided_
 * is settled, a drag along a locked axis can still go to an enclosing ScrollView through
 * handOver(). Drag, tween and glide write the same position, so a new drag or a requested move
 * calls stopMotion() first.
 */
#include "engine/widgets/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

namespace {
constexpr Ms kVelocityWindow = 100;      // the last stretch of a drag that sets the glide's speed
constexpr float kMinGlideSpeed = 0.05f;  // units per ms below which a glide stops
constexpr float kGlideDecayPerMs = 0.997f;
}  // namespace

ScrollView::ScrollView(Engine& e, float width, float height)
    : ScrollView(e.runtime(), e.touch(), width, height) {}

ScrollView::ScrollView(Runtime& rt, TouchInput& touch, float width, float height)
    : rt_(rt), touch_(touch), w_(std::max(0.0f, width)), h_(std::max(0.0f, height)) {
  PressTrackerDef rule;
  rule.order = PressAxisOrder::Longer;
  rule.horizontal = [this](const TouchEvent& e) { return handOver(false, e); };
  rule.vertical = [this](const TouchEvent& e) { return handOver(true, e); };
  undecided_ = PressTracker(std::move(rule));
  background_ = std::make_shared<Rect>(w_, h_);
  background_->id = "scrollView background";
  background_->setAnchor(0, 0);
  background_->isHitTestable = true;  // presses on empty parts scroll even without a background
  background_->addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
  // Goes through Group::insert because this class's own insert() forwards to content_, which is
  // still null here.
  Group::insert(background_);
  content_ = std::make_shared<Group>();
  content_->id = "scrollView content";
  Group::insert(content_);
  resized();
}

ScrollView::~ScrollView() {
  // The glide's listener captures this, so it must not outlive the view; an id of 0 means none is
  // registered.
  if (glideListener_) rt_.removeFrameListener(glideListener_);
}

void ScrollView::setWidth(float w) {
  w_ = std::max(0.0f, w);
  resized();
}

void ScrollView::setHeight(float h) {
  h_ = std::max(0.0f, h);
  resized();
}

// Clamps the position again because the range depends on the view's size: with content 1000 wide,
// a 300 wide view scrolled to -700 moves to -500 when widened to 500.
void ScrollView::resized() {
  clip_ = Bounds::of(0, 0, w_, h_);
  background_->setSize(w_, h_);
  Point p = clamp(content_->x, content_->y);
  content_->x = p.x;
  content_->y = p.y;
}

void ScrollView::setBackgroundColor(Color c) {
  background_->setFillColor(c);
  background_->isVisible = true;
}

void ScrollView::hideBackground() {
  background_->isVisible = false;
}

// Without an explicit size only the children's right edge counts, so a child left of 0 adds
// nothing to the range. The result is at least w_, as the bounds in clamp() require.
float ScrollView::scrollWidth() const {
  if (scrollWidth_) return std::max(w_.get(), *scrollWidth_);
  Bounds b = content_->childrenBounds();
  return b.empty() ? w_ : std::max(w_.get(), b.xMax);
}

float ScrollView::scrollHeight() const {
  if (scrollHeight_) return std::max(h_.get(), *scrollHeight_);
  Bounds b = content_->childrenBounds();
  return b.empty() ? h_ : std::max(h_.get(), b.yMax);
}

// For a view 300 wide over content 1000 wide, x stays within -700 to 0; content that fits gets the
// range 0 to 0 and cannot move.
Point ScrollView::clamp(float x, float y) const {
  return {std::clamp(x, w_ - scrollWidth(), 0.0f), std::clamp(y, h_ - scrollHeight(), 0.0f)};
}

void ScrollView::setContentPosition(std::optional<float> x, std::optional<float> y) {
  stopMotion();
  Point p = clamp(x.value_or(content_->x), y.value_or(content_->y));
  content_->x = p.x;
  content_->y = p.y;
}

void ScrollView::scrollToPosition(std::optional<float> x, std::optional<float> y, Ms time,
                                  std::function<void()> onComplete) {
  stopMotion();
  Point p = clamp(x.value_or(content_->x), y.value_or(content_->y));
  // On this path onComplete runs before the call returns, not on a later frame.
  if (time <= 0 || removed()) {
    content_->x = p.x;
    content_->y = p.y;
    if (onComplete) onComplete();
    return;
  }
  TransitionParams tp;
  tp.x = p.x;
  tp.y = p.y;
  tp.time = time;
  tp.easing = easing::outQuad;
  if (onComplete) tp.onComplete = [fn = std::move(onComplete)](DisplayObject&) { fn(); };
  scrollTween_ = rt_.to(content_, std::move(tp));
}

void ScrollView::stopMotion() {
  if (scrollTween_) {
    scrollTween_->cancel();
    scrollTween_.reset();
  }
  if (glideListener_) {
    rt_.removeFrameListener(glideListener_);
    glideListener_ = 0;
  }
}

bool ScrollView::onTouch(const TouchEvent& e) {
  if (removed()) return false;
  auto self = shared_from_this_or_null();  // a listener may remove the view
  switch (e.phase) {
    case TouchEvent::Began:
      beginDrag(e, false);
      break;
    case TouchEvent::Moved:
      follow(e);
      break;
    case TouchEvent::Ended:
    case TouchEvent::Cancelled:
      release(e);
      break;
  }
  dispatchTouch(e);  // the listeners the app gave the view itself
  return true;
}

void ScrollView::beginDrag(const TouchEvent& e, bool decided) {
  stopMotion();
  drag_ = Drag{e.id, e.x, e.y, content_->x, content_->y};
  undecided_.def().slop = handOverThreshold;
  // follow() feeds the tracker the travel since the pick-up, so it starts at 0, 0. A decided drag
  // ends it at once and cannot be handed on.
  undecided_.begin(0, 0);
  if (decided) undecided_.end();
  samples_.clear();
  samples_.push_back({rt_.now(), content_->x, content_->y});
  touch_.setFocus(background_, e.id);
}

void ScrollView::takeFocus(const TouchEvent& e) {
  if (removed()) return;
  beginDrag(e, true);
  TouchEvent began = e;
  began.phase = TouchEvent::Began;
  dispatchTouch(began);
}

ScrollView* ScrollView::enclosing(bool vertical) const {
  for (Group* p = parent(); p; p = p->parent())
    if (auto* sv = dynamic_cast<ScrollView*>(p); sv && (vertical ? sv->verticalScroll : sv->horizontalScroll))
      return sv;
  return nullptr;
}

bool ScrollView::handOver(bool vertical, const TouchEvent& e) {
  if (vertical ? verticalScroll : horizontalScroll) return false;  // this view's own axis
  ScrollView* outer = enclosing(vertical);
  if (!outer) return false;
  // Emptied before the outer view takes over, so later events of this touch do nothing in follow()
  // and release() here.
  drag_.reset();
  outer->takeFocus(e);
  return true;
}

void ScrollView::follow(const TouchEvent& e) {
  if (!drag_ || drag_->id != e.id) return;
  // Finger travel in the view's own units (it may be scaled).
  Point from = contentToLocal(drag_->touchX, drag_->touchY);
  Point to = contentToLocal(e.x, e.y);
  float dx = to.x - from.x, dy = to.y - from.y;
  if (undecided_.pressing()) {
    // handOver() empties drag_, so nothing below may run once the touch has gone to another view.
    if (undecided_.moveBy(e, dx, dy)) return;
    if ((horizontalScroll && undecided_.beyondSlop(PressAxis::Horizontal)) ||
        (verticalScroll && undecided_.beyondSlop(PressAxis::Vertical)))
      undecided_.end();
  }
  // Travel is measured from the pick-up, not added up event by event, so a pull past an edge has
  // to be undone first: from -20, a pull of 50 stops at 0, and easing it back to 10 gives -10.
  Point p = clamp(horizontalScroll ? drag_->startX + dx : content_->x,
                  verticalScroll ? drag_->startY + dy : content_->y);
  content_->x = p.x;
  content_->y = p.y;
  samples_.push_back({rt_.now(), p.x, p.y});
  while (samples_.size() > 2 && rt_.now() - samples_.front().time > kVelocityWindow) samples_.pop_front();
}

void ScrollView::release(const TouchEvent& e) {
  if (!drag_ || drag_->id != e.id) return;
  drag_.reset();
  if (!momentum || e.phase == TouchEvent::Cancelled || samples_.size() < 2) return;
  // Speed is the travel between the oldest and newest samples kept: -10 to -50 in 80 ms gives -0.5
  // units per ms.
  const Sample& last = samples_.back();
  const Sample& first = samples_.front();
  Ms dt = last.time - first.time;
  // A finger that rested before lifting throws nothing.
  if (dt <= 0 || rt_.now() - last.time > kVelocityWindow) return;
  glide((last.x - first.x) / float(dt), (last.y - first.y) / float(dt));
}

// Both the step and the decay follow the elapsed time, so the glide depends little on the frame
// rate: 16 ms keeps about 95% of the speed, and 0.5 falls to the 0.05 limit in about 770 ms.
void ScrollView::glide(float vx, float vy) {
  if (std::hypot(vx, vy) < kMinGlideSpeed) return;
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  Ms last = rt_.now();
  glideListener_ = rt_.addFrameListener([this, weak, vx, vy, last](Ms) mutable {
    auto self = weak.lock();
    if (!self || removed()) {
      if (self) stopMotion();
      return;
    }
    Ms now = rt_.now();
    float dt = float(now - last);
    last = now;
    float decay = std::pow(kGlideDecayPerMs, dt);
    float nx = content_->x + vx * dt, ny = content_->y + vy * dt;
    // clamp() returns a value in range unchanged, so the exact comparisons below fail only where
    // an edge cut the step short; the other axis glides on.
    Point p = clamp(nx, ny);
    // An edge stops the glide along its axis.
    vx = p.x == nx ? vx * decay : 0;
    vy = p.y == ny ? vy * decay : 0;
    content_->x = p.x;
    content_->y = p.y;
    if (std::hypot(vx, vy) < kMinGlideSpeed) stopMotion();
  });
}

void scrollIntoView(const DisplayObject& o) {
  for (Group* p = o.parent(); p; p = p->parent()) {
    auto* sv = dynamic_cast<ScrollView*>(p);
    if (!sv) continue;
    // Read again for each view, since scrolling an inner one has moved the object.
    Bounds b = o.contentBounds();
    if (b.empty()) return;
    // The object's box in the view's own units, from its top-left corner.
    Point off = sv->anchorOffset();
    Point a = sv->contentToLocal(b.xMin, b.yMin), c = sv->contentToLocal(b.xMax, b.yMax);
    a = {a.x - off.x, a.y - off.y};
    c = {c.x - off.x, c.y - off.y};
    float left = std::min(a.x, c.x), right = std::max(a.x, c.x);
    float top = std::min(a.y, c.y), bottom = std::max(a.y, c.y);
    // In a view of 300, a span from 320 to 380 gives -80, one starting at -40 gives 40, and one
    // from 100 to 500 is too large and gives -100, which puts its start at 0.
    auto shift = [](float lo, float hi, float size) {
      if (lo >= 0 && hi <= size) return 0.0f;
      return hi - lo > size || lo < 0 ? -lo : size - hi;
    };
    float dx = shift(left, right, sv->width()), dy = shift(top, bottom, sv->height());
    if (dx == 0 && dy == 0) continue;
    Point at = sv->getContentPosition();
    sv->setContentPosition(at.x + dx, at.y + dy);
  }
}

}  // namespace engine
