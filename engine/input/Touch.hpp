#pragma once
// Touch dispatch: hit-testing from the top, per-touch focus, taps with a tap count, an app-wide
// listener for touches no object took, and multitouch off unless switched on.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Subscription.hpp"
#include "engine/display/DisplayObject.hpp"

namespace engine {

class TouchInput {
 public:
  TouchInput(Runtime& rt, Group& stage) : rt_(rt), stage_(stage) {}

  // Feeds one touch event in content units (mouse, injected, or a test).
  void inject(TouchEvent::Phase phase, float x, float y, int id = 0);
  void tap(float x, float y, int id = 0) {
    inject(TouchEvent::Began, x, y, id);
    inject(TouchEvent::Ended, x, y, id);
  }

  // Sends every later event of a touch (or of all touches, id < 0) to one object only; null clears.
  void setFocus(const std::shared_ptr<DisplayObject>& obj, int id = -1);
  DisplayObject* focus(int id) const;

  // Cancels every touch under way (their objects get a cancelled phase): a suspend or resume
  // loses the ends of the touches held across it, which must not hold the input for ever.
  void cancelAll();

  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }

  // While blocked (a scene change runs), touches are swallowed; a touch that began then is
  // ignored until it ends.
  void block() { ++blocked_; }
  void unblock() { blocked_ = blocked_ > 0 ? blocked_ - 1 : 0; }
  bool blocked() const { return blocked_ > 0; }

  // Receives the touches that no display object consumed, for as long as the subscription is
  // held: a screen that listens app-wide drops it when it goes, so nothing is left pointing at it.
  Subscription addRuntimeListener(TouchListener fn) { return runtimeListeners_.add(std::move(fn)); }
  size_t runtimeListenerCount() const { return runtimeListeners_.size(); }

  // Taps: a touch that ends within this distance of where it began, within this time.
  float tapSlop = 10;
  Ms tapMaxDuration = 500;
  Ms multiTapWindow = 350;

 private:
  struct Active {
    float xStart, yStart;
    Ms began;
    bool swallowed = false;
    bool moved = false;
  };
  bool dispatchToHits(TouchEvent& e);
  void dispatchTap(float x, float y);

  Runtime& rt_;
  Group& stage_;
  std::map<int, Active> active_;
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  std::weak_ptr<DisplayObject> focusAll_;
  bool hasFocusAll_ = false;
  Listeners<bool(const TouchEvent&)> runtimeListeners_;
  bool multitouch_ = false;
  int blocked_ = 0;
  Ms lastTapTime_ = -100000;
  float lastTapX_ = 0, lastTapY_ = 0;
  int tapCount_ = 0;
};

}  // namespace engine
