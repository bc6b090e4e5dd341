#pragma once
// The one event loop: a virtual clock in milliseconds, per-frame listeners, timers, transitions,
// and a queue through which other threads hand work to the loop. Real runs advance it from SDL's
// clock; tests advance it by hand, so long animations take no real time.
//
// Timers, transitions and frame listeners may be given an owner (a display object, or a Tasks
// keeper from engine/core/Tasks.hpp): once the owner has ended they end quietly, without their
// callbacks, so what a screen or widget starts goes with it. Handles stay safe to use after the
// runtime is gone; they then do nothing. Everything here but post belongs to the loop's thread
// (engine/core/LoopThread.hpp).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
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
class Tasks;

namespace detail {
// What a Tasks keeper hands to the runtime for the work it owns; it ends with the keeper's round.
struct OwnerToken {
  const DisplayObject* object = nullptr;  // the keeper's object, when it is bound to one
};
// Whether work of this token has ended (no token: it has).
bool ended(const std::shared_ptr<const OwnerToken>& token);
}  // namespace detail

// Who a timer, transition or frame listener belongs to. No owner: it lives until it finishes or
// is cancelled. A display object: it ends once the object is removed (or destroyed). A Tasks
// keeper: it ends at the keeper's cancelAll, or with the keeper.
class Owner {
 public:
  Owner() = default;
  template <class T>
  requires std::is_base_of_v<DisplayObject, T> Owner(const std::shared_ptr<T>& object)
      : kind_(object ? Kind::Object : Kind::None), object_(object) {}
  Owner(const Tasks& tasks);

  bool bound() const { return kind_ != Kind::None; }
  // True once the owner is gone or removed; never for no owner.
  bool ended() const;
  // Whether two owners are the same one (also once it has ended).
  bool same(const Owner& o) const;
  // Whether the owner is `root` or lies under it (a keeper bound to such an object too).
  bool under(const DisplayObject& root) const;

 private:
  enum class Kind { None, Object, Token };
  Kind kind_ = Kind::None;
  std::weak_ptr<const DisplayObject> object_;
  std::weak_ptr<const detail::OwnerToken> token_;
};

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
  Owner owner_;
  std::weak_ptr<Runtime*> rt_;
};
using TimerHandle = std::shared_ptr<Timer>;

// Which properties a transition animates. Absent fields are left alone.
// Every member has a default, so a transition can be written as a designated initializer:
//   tasks.to(fish, {.x = 10, .time = 200, .easing = easing::outBack});
struct TransitionParams {
  std::optional<float> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{}, width{}, height{};
  Ms time = -1;  // negative: the default duration
  Ms delay = 0;
  Easing easing{};       // empty: the default easing
  int iterations = 1;    // 0 or negative: for ever, until cancelled
  bool reverse = false;  // alternate direction on each iteration
  bool delta = false;    // values are offsets from the start values
  std::string tag{};
  std::function<void(DisplayObject&)> onStart{}, onComplete{}, onCancel{}, onRepeat{};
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
  Owner owner_;
  std::weak_ptr<Runtime*> rt_;
};
using TransitionHandle = std::shared_ptr<Transition>;

using FrameListenerId = uint64_t;

// What is still running, of one owner or of all.
struct LiveCounts {
  size_t timers = 0, transitions = 0, frameListeners = 0;
  size_t total() const { return timers + transitions + frameListeners; }
  bool operator==(const LiveCounts&) const = default;
};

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
  FrameListenerId addFrameListener(std::function<void(Ms)> fn, Owner owner = {});
  void removeFrameListener(FrameListenerId id);

  // Timers: iterations 0 or negative repeat for ever. A delay of 0 fires on the next frame.
  TimerHandle performWithDelay(Ms delay, std::function<void(TimerEvent&)> fn, int iterations = 1,
                               Owner owner = {});
  TimerHandle performWithDelay(Ms delay, std::function<void()> fn, int iterations = 1, Owner owner = {});
  void cancelAllTimers();

  // Transitions. One whose target is removed ends quietly, as one whose owner ends.
  TransitionHandle to(std::shared_ptr<DisplayObject> target, TransitionParams params, Owner owner = {});
  // Sets the given values now and animates back to the object's current ones.
  TransitionHandle from(std::shared_ptr<DisplayObject> target, TransitionParams params, Owner owner = {});
  void cancelTransitions(const DisplayObject* target);
  void cancelTransitions(const std::string& tag);
  void cancelAllTransitions();

  Ms defaultTransitionTime = 500;
  Easing defaultEasing = easing::linear;

  // Cancels (with their onCancel) the timers and transitions of one owner and removes its frame
  // listeners, at once rather than at their next turn.
  void cancelOwnedBy(const Owner& owner);

  // Live counts, for tests that check nothing outlives a screen: work whose owner has ended, or
  // whose target was removed, no longer counts.
  size_t liveTimerCount() const;
  size_t liveTransitionCount() const;
  size_t frameListenerCount() const;
  // The same for one owner.
  LiveCounts liveCounts(const Owner& owner) const;
  // Work whose owner, or whose transition target, is `root` or lies under it.
  LiveCounts liveCountsUnder(const DisplayObject& root) const;

  // Thread-safe: fn runs on the loop, at the next frame or runUntil poll.
  void post(std::function<void()> fn);
  void drainQueue();
  // Called (on the posting thread) after each post, so that a loop asleep in wait() wakes.
  std::function<void()> onPost;

  // The clock time at which the loop next has work: the next frame while frame listeners,
  // transitions or posted work are live, else the next timer's due time; empty when nothing is
  // due until an outside event. A real loop may sleep until then without changing what runs.
  std::optional<Ms> nextWorkAt();

  // Every dispatch into app code runs through guard(): an exception reaches the error
  // handler and the loop goes on. A frame listener or a repeating timer that threw is not
  // called again.
  using ErrorHandler = std::function<void(const std::string& message, const std::string& trace)>;
  void setErrorHandler(ErrorHandler h) { errorHandler_ = std::move(h); }
  bool guard(const std::function<void()>& fn, const char* where = "dispatch");
  void reportError(const std::string& message, const std::string& trace);
  // How many errors were reported, and the last one's message (the monkey's crash count).
  size_t errorCount() const { return errorCount_; }
  const std::string& lastErrorMessage() const { return lastError_; }

  // Called after each frame's updates, with the frame time (the renderer hooks in here).
  std::function<void(Ms)> onFrameEnd;

 private:
  void runFrame();
  void fireTimer(const TimerHandle& t);
  void updateTransitions();
  void beginTransition(Transition& t);
  void applyTransition(Transition& t, float progress);
  TimerHandle nextDueTimer();
  friend class Timer;
  friend class Tasks;

  // Handles reach the runtime through this, so that they go inert with it.
  std::shared_ptr<Runtime*> self_;

  Ms now_ = 0;
  int64_t frame_ = 0;  // index of the next frame to run
  uint64_t seq_ = 0;
  std::vector<TimerHandle> timers_;
  std::vector<TransitionHandle> transitions_;
  struct FrameListener {
    FrameListenerId id;
    std::function<void(Ms)> fn;
    Owner owner;
    bool removed = false;
  };
  std::vector<std::shared_ptr<FrameListener>> frameListeners_;
  FrameListenerId nextListenerId_ = 1;

  mutable std::mutex queueMutex_;
  std::deque<std::function<void()>> queue_;
  ErrorHandler errorHandler_;
  size_t errorCount_ = 0;
  std::string lastError_;
};

}  // namespace engine
