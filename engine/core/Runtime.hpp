#pragma once
// The one event loop: a virtual clock in milliseconds, per-frame listeners, timers, transitions,
// and a queue through which other threads hand work to the loop. Real runs advance it from SDL's
// clock; tests advance it by hand, so long animations take no real time.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Easing.hpp"

namespace engine {

class DisplayObject;
using Ms = int64_t;

inline constexpr int kFramesPerSecond = 30;

struct TimerEvent {
  int count = 0;  // how many times this timer has fired, this call included
  Ms time = 0;
};

class Runtime;

// A timer's handle. Cancelling a finished or cancelled timer is harmless.
class Timer {
 public:
  void cancel();
  void pause();
  void resume();
  bool active() const { return !cancelled_ && !finished_; }
  bool paused() const { return paused_; }

 private:
  friend class Runtime;
  std::function<void(TimerEvent&)> fn_;
  Ms delay_ = 0;
  Ms due_ = 0;
  Ms remainingWhenPaused_ = 0;
  int iterations_ = 1;  // 0 or negative: for ever
  int fired_ = 0;
  uint64_t seq_ = 0;
  bool cancelled_ = false;
  bool finished_ = false;
  bool paused_ = false;
  Runtime* rt_ = nullptr;
};
using TimerHandle = std::shared_ptr<Timer>;

// Which properties a transition animates. Absent fields are left alone.
struct TransitionParams {
  std::optional<float> x, y, xScale, yScale, rotation, alpha, width, height;
  Ms time = -1;    // negative: the default duration
  Ms delay = 0;
  Easing easing;   // empty: the default easing
  int iterations = 1;  // 0 or negative: for ever, until cancelled
  bool reverse = false;  // alternate direction on each iteration
  bool delta = false;    // values are offsets from the start values
  std::string tag;
  std::function<void(DisplayObject&)> onStart, onComplete, onCancel, onRepeat;
};

class Transition {
 public:
  void cancel();
  bool active() const { return !cancelled_ && !finished_; }
  const std::shared_ptr<DisplayObject>& target() const { return target_; }

 private:
  friend class Runtime;
  std::shared_ptr<DisplayObject> target_;
  TransitionParams p_;
  struct Channel {
    int prop;
    float from, to;
  };
  std::vector<Channel> channels_;
  Ms start_ = 0;
  int iteration_ = 0;
  bool begun_ = false;
  bool cancelled_ = false;
  bool finished_ = false;
  Runtime* rt_ = nullptr;
};
using TransitionHandle = std::shared_ptr<Transition>;

using FrameListenerId = uint64_t;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Ms now() const { return now_; }
  // Frame k is displayed at floor(k * 1000 / 30) ms.
  static Ms frameTime(int64_t k) { return (k * 1000) / kFramesPerSecond; }
  int64_t frameCount() const { return frame_; }

  // Moves the clock forward by ms, firing timers at their due time and running each frame
  // (frame listeners, then transitions, then the render hook) whose time is reached.
  void advance(Ms ms);
  // Advances frame by frame, draining the cross-thread queue, until cond holds or realMs of
  // wall time pass. Used where work happens on other threads (network, zip).
  bool runUntil(const std::function<bool()>& cond, int realMs = 10000);

  // Per-frame listeners receive the frame's time. Removing one from inside a listener is safe.
  FrameListenerId addFrameListener(std::function<void(Ms)> fn);
  void removeFrameListener(FrameListenerId id);

  // Timers: iterations 0 or negative repeat for ever. A delay of 0 fires on the next frame.
  TimerHandle performWithDelay(Ms delay, std::function<void(TimerEvent&)> fn, int iterations = 1);
  TimerHandle performWithDelay(Ms delay, std::function<void()> fn, int iterations = 1);
  void cancelAllTimers();

  // Transitions.
  TransitionHandle to(std::shared_ptr<DisplayObject> target, TransitionParams params);
  // Sets the given values now and animates back to the object's current ones.
  TransitionHandle from(std::shared_ptr<DisplayObject> target, TransitionParams params);
  void cancelTransitions(const DisplayObject* target);
  void cancelTransitions(const std::string& tag);
  void cancelAllTransitions();

  Ms defaultTransitionTime = 500;
  Easing defaultEasing = easing::linear;

  // Live counts, for tests that check nothing outlives a screen.
  size_t liveTimerCount() const;
  size_t liveTransitionCount() const;
  size_t frameListenerCount() const { return frameListeners_.size(); }

  // Thread-safe: fn runs on the loop, at the next frame or runUntil poll.
  void post(std::function<void()> fn);
  void drainQueue();

  // Every dispatch into app code runs through guard(): an exception reaches the error
  // handler and the loop goes on. A frame listener or a repeating timer that threw is not
  // called again.
  using ErrorHandler = std::function<void(const std::string& message, const std::string& trace)>;
  void setErrorHandler(ErrorHandler h) { errorHandler_ = std::move(h); }
  bool guard(const std::function<void()>& fn, const char* where = "dispatch");
  void reportError(const std::string& message, const std::string& trace);

  // Called after each frame's updates, with the frame time (the renderer hooks in here).
  std::function<void(Ms)> onFrameEnd;

 private:
  void runFrame();
  void fireTimer(const TimerHandle& t);
  void updateTransitions();
  void beginTransition(Transition& t);
  void applyTransition(Transition& t, float progress);
  TimerHandle nextDueTimer() const;
  friend class Timer;

  Ms now_ = 0;
  int64_t frame_ = 0;  // index of the next frame to run
  uint64_t seq_ = 0;
  std::vector<TimerHandle> timers_;
  std::vector<TransitionHandle> transitions_;
  struct FrameListener {
    FrameListenerId id;
    std::function<void(Ms)> fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<FrameListener>> frameListeners_;
  FrameListenerId nextListenerId_ = 1;

  std::mutex queueMutex_;
  std::deque<std::function<void()>> queue_;
  ErrorHandler errorHandler_;
};

}  // namespace engine
