#pragma once
// A scroll view: a rectangle that clips a content group larger than itself and moves it with the
// finger, horizontally, vertically or both. Positions inside the content are measured from the
// view's top-left corner; the content position is the content's offset, 0 at the start and
// negative once scrolled right or down, clamped so no edge is pulled past the view's.
//
// Touches on the view's area that no child consumes scroll it. A child that wants presses of its
// own can still let a drag scroll: its listener, seeing the touch move past its threshold, releases
// its own focus and calls takeFocus(event); from then on the view follows that touch. A view whose
// axis is locked passes a drag along that axis to the nearest enclosing view that scrolls that way
// (a horizontal strip inside a vertical list). Listeners added to the view itself see every touch
// it handles, handed-over ones included (those arrive as "began" at the hand-over point).

#include <deque>
#include <functional>
#include <optional>

#include "engine/display/DisplayObject.hpp"
#include "engine/input/PressTracker.hpp"

namespace engine {

class Engine;
class Rect;
class TouchInput;

class ScrollView : public Group {
 public:
  ScrollView(Runtime& rt, TouchInput& touch, float width, float height);
  ScrollView(Engine& e, float width, float height);
  ~ScrollView() override;
  const char* typeName() const override { return "scrollView"; }

  // Children go into the scrolled content.
  void insert(ObjectPtr child) { content_->insert(std::move(child)); }
  void insert(size_t index, ObjectPtr child) { content_->insert(index, std::move(child)); }
  Group& content() { return *content_; }
  const Group& content() const { return *content_; }

  // Which axes follow the finger; a locked axis can still be moved by the calls below.
  bool horizontalScroll = true;
  bool verticalScroll = true;
  // Whether a flick keeps the content gliding after the finger lifts.
  bool momentum = true;
  // How far a drag along a locked axis travels (and farther than along the other) before it goes
  // to an enclosing view; a drag past it along an unlocked axis is this view's for good.
  float handOverThreshold = 10;

  // The scrollable size: set explicitly, or else the content's right and bottom edges (never
  // less than the view).
  void setScrollWidth(float w) { scrollWidth_ = w; }
  void setScrollHeight(float h) { scrollHeight_ = h; }
  float scrollWidth() const;
  float scrollHeight() const;

  // A filled background over the view's area (white at first); hidden, it still takes touches.
  void setBackgroundColor(Color c);
  void hideBackground();

  Point getContentPosition() const { return {content_->x, content_->y}; }
  // Moves the content at once (absent axes stay), clamped to the scroll range.
  void setContentPosition(std::optional<float> x, std::optional<float> y);
  // Moves the content in `time` ms (at once for 0), clamped; onComplete runs when it arrives. A
  // new touch on the view, or another move, stops it without onComplete.
  void scrollToPosition(std::optional<float> x, std::optional<float> y, Ms time = 400,
                        std::function<void()> onComplete = {});

  // Makes the view follow a touch that began elsewhere (on a child), from the event's point on.
  void takeFocus(const TouchEvent& e);
  bool dragging() const { return drag_.has_value(); }

  float width() const override { return w_; }
  float height() const override { return h_; }
  void setWidth(float w) override;
  void setHeight(float h) override;
  Point anchorOffset() const override { return {-anchorX * w_, -anchorY * h_}; }
  Bounds localBounds() const override { return Bounds::of(0, 0, w_, h_); }
  const Bounds* clipRect() const override { return &clip_; }

 private:
  struct Drag {
    int id;
    float touchX, touchY;  // where the view picked the touch up, in content units
    float startX, startY;  // the content position then
  };
  struct Sample {
    Ms time;
    float x, y;
  };
  bool onTouch(const TouchEvent& e);
  void follow(const TouchEvent& e);
  void release(const TouchEvent& e);
  void beginDrag(const TouchEvent& e, bool decided);
  ScrollView* enclosing(bool vertical) const;
  bool handOver(bool vertical, const TouchEvent& e);
  void stopMotion();
  void glide(float vx, float vy);
  Point clamp(float x, float y) const;
  void resized();

  Runtime& rt_;
  TouchInput& touch_;
  Watched<float> w_, h_;
  Bounds clip_;
  std::optional<float> scrollWidth_, scrollHeight_;
  GroupPtr content_;
  std::shared_ptr<Rect> background_;
  std::optional<Drag> drag_;
  PressTracker undecided_;  // while the drag may still go to an enclosing view
  std::deque<Sample> samples_;
  TransitionHandle scrollTween_;
  FrameListenerId glideListener_ = 0;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

// Scrolls the scroll views that hold `o`, innermost first, just far enough that o lies inside
// each of them (its left and top edges first where it is larger). Views it already lies inside
// do not move. Scripts and tests use it to tap objects by id wherever they are scrolled.
void scrollIntoView(const DisplayObject& o);

// make<T>(scrollView, ...) puts the new object into the scrolled content, like insert does.
template <class T, class... Args>
std::shared_ptr<T> make(ScrollView* parent, Args&&... args) {
  auto o = std::make_shared<T>(std::forward<Args>(args)...);
  if (parent) parent->insert(o);
  return o;
}

}  // namespace engine
