/*
 * Turns raw touch events into calls on display objects and derives taps from them. inject keeps
 * one active_ entry per finger from its begin to its end, and sends each event to the focused
 * object or, without one, to the objects under the point in turn. What nobody consumes goes to the
 * runtime listeners. Listeners run inside rt_.guard and may change the stage, so objects are held
 * by shared pointers during the calls.
 */
#include "engine/input/Touch.hpp"

#include <cmath>

namespace engine {

void TouchInput::setFocus(const std::shared_ptr<DisplayObject>& obj, int id) {
  if (id < 0) {
    focusAll_ = obj;
    hasFocusAll_ = obj != nullptr;
    // Clearing for all touches also drops the focus of single fingers. Setting one for all leaves
    // those in place, and focus() prefers them.
    if (!obj) focus_.clear();
    return;
  }
  if (obj)
    focus_[id] = obj;
  else
    focus_.erase(id);
}

DisplayObject* TouchInput::focus(int id) const {
  if (auto it = focus_.find(id); it != focus_.end())
    if (auto p = it->second.lock()) return p.get();
  if (hasFocusAll_)
    if (auto p = focusAll_.lock()) return p.get();
  return nullptr;
}

bool TouchInput::dispatchToHits(TouchEvent& e) {
  std::vector<DisplayObject*> hits;
  collectHits(stage_, e.x, e.y, hits);
  // Hold the objects: a listener may remove any of them.
  std::vector<std::shared_ptr<DisplayObject>> held;
  held.reserve(hits.size());
  for (auto* h : hits)
    if (auto p = h->weak_from_this().lock()) held.push_back(p);
  for (auto& o : held) {
    if (o->removed() || !o->hasTouchListeners()) continue;
    bool consumed = false;
    rt_.guard([&] { consumed = o->dispatchTouch(e); }, "touch");
    if (consumed) return true;
  }
  return false;
}

void TouchInput::inject(TouchEvent::Phase phase, float x, float y, int id) {
  if (phase == TouchEvent::Began) {
    // A new begin of a touch still held means its end was lost: that touch is cancelled first.
    if (auto held = active_.find(id); held != active_.end())
      inject(TouchEvent::Cancelled, held->second.xStart, held->second.yStart, id);
    if (!multitouch_ && !active_.empty()) return;  // a second finger is ignored
    active_[id] = Active{x, y, rt_.now(), blocked(), false};
  }
  auto it = active_.find(id);
  if (it == active_.end()) return;  // moves and ends of a touch we never saw begin
  Active& a = it->second;
  const bool ending = phase == TouchEvent::Ended || phase == TouchEvent::Cancelled;
  // Once set, this stays: a finger that wanders off and returns to its start is no longer a tap.
  if (std::hypot(x - a.xStart, y - a.yStart) > tapSlop) a.moved = true;

  if (a.swallowed || blocked()) {
    // A touch that began before the block is caught here too at its first event during it, and
    // stays swallowed after unblock.
    a.swallowed = true;
    if (ending) {
      active_.erase(it);
      focus_.erase(id);  // the focused object never sees this end: its focus must not outlive the touch
    }
    return;
  }

  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.xStart = a.xStart;
  e.yStart = a.yStart;
  e.id = id;
  e.time = rt_.now();
  const bool wasTap = phase == TouchEvent::Ended && !a.moved && rt_.now() - a.began <= tapMaxDuration;
  // Erased before any listener runs, so a listener that injects or cancels touches finds this one
  // gone. The reference a is invalid from here on.
  if (ending) active_.erase(it);

  bool consumed = false;
  if (DisplayObject* f = focus(id)) {
    auto held = f->weak_from_this().lock();
    if (held && !held->removed()) rt_.guard([&] { consumed = held->dispatchTouch(e); }, "touch");
    consumed = true;  // a focused touch never reaches anything else
    if (ending) focus_.erase(id);
  } else {
    consumed = dispatchToHits(e);
  }
  if (!consumed) {
    for (auto& l : runtimeListeners_.snapshot()) {
      bool c = false;
      rt_.guard([&] { c = l(e); }, "touch");
      if (c) break;
    }
  }
  // The tap follows even when the ended event was consumed, and is hit-tested afresh.
  if (wasTap) dispatchTap(x, y);
}

void TouchInput::cancelAll() {
  // A copy, because each inject erases its entry from active_.
  std::vector<std::pair<int, Active>> held(active_.begin(), active_.end());
  for (const auto& [id, a] : held) inject(TouchEvent::Cancelled, a.xStart, a.yStart, id);
  active_.clear();
}

void TouchInput::dispatchTap(float x, float y) {
  Ms now = rt_.now();
  // The window runs from the previous tap: with the defaults, taps 300 ms apart on one spot count
  // 1, 2, 3, and a gap of 400 ms starts again at 1.
  if (now - lastTapTime_ <= multiTapWindow && std::hypot(x - lastTapX_, y - lastTapY_) <= tapSlop * 2)
    ++tapCount_;
  else
    tapCount_ = 1;
  lastTapTime_ = now;
  lastTapX_ = x;
  lastTapY_ = y;
  TapEvent t{x, y, tapCount_, nullptr};
  std::vector<DisplayObject*> hits;
  collectHits(stage_, x, y, hits);
  std::vector<std::shared_ptr<DisplayObject>> held;
  for (auto* h : hits)
    if (auto p = h->weak_from_this().lock()) held.push_back(p);
  for (auto& o : held) {
    if (o->removed() || !o->hasTapListeners()) continue;
    bool consumed = false;
    rt_.guard([&] { consumed = o->dispatchTap(t); }, "tap");
    if (consumed) return;
  }
}

}  // namespace engine
