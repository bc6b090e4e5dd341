/*
 * Drives timers, frame listeners, transitions and posted work on one thread with a clock that
 * moves only in advance(). Each advance() steps from event to event, firing due timers and running
 * frames in time order; a frame drains the queue, calls the listeners and then moves the
 * transitions. Cancelling or removing only marks an entry, and the entries are swept out later, so
 * callbacks may cancel work while a list is being walked. Each piece of work may have an Owner,
 * and it ends without further callbacks once that owner is gone. User callbacks run through
 * guard(), which keeps their exceptions out of the loop.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "engine/core/LoopThread.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/display/DisplayObject.hpp"

namespace engine {

namespace {
// Each animatable field of TransitionParams and the object property it drives.
constexpr std::pair<std::optional<float> TransitionParams::*, Prop> kAnimated[] = {
    {&TransitionParams::x, Prop::X},
    {&TransitionParams::y, Prop::Y},
    {&TransitionParams::xScale, Prop::XScale},
    {&TransitionParams::yScale, Prop::YScale},
    {&TransitionParams::rotation, Prop::Rotation},
    {&TransitionParams::alpha, Prop::Alpha},
    {&TransitionParams::width, Prop::Width},
    {&TransitionParams::height, Prop::Height},
};
}  // namespace

namespace {
// Walks up the parents starting with the object itself, so a root counts as under itself; null
// gives false.
bool isUnder(const DisplayObject* o, const DisplayObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}
}  // namespace

bool detail::ended(const std::shared_ptr<const OwnerToken>& t) {
  // A token without an object ends only when the token itself is gone.
  return !t || (t->object && t->object->removed());
}

Owner::Owner(const Tasks& tasks) : kind_(Kind::Token), token_(tasks.token_) {}

bool Owner::ended() const {
  switch (kind_) {
    case Kind::None:
      // Work without an owner is never ended by one.
      return false;
    case Kind::Object: {
      auto o = object_.lock();
      return !o || o->removed();
    }
    case Kind::Token:
      return detail::ended(token_.lock());
  }
  return false;
}

bool Owner::same(const Owner& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::None:
      return true;
    case Kind::Object:
      // Compares which control block the weak pointers share, not the addresses, so it still works
      // after the object has died, and a new object at the same address is not mistaken for it.
      return !object_.owner_before(o.object_) && !o.object_.owner_before(object_);
    case Kind::Token:
      return !token_.owner_before(o.token_) && !o.token_.owner_before(token_);
  }
  return false;
}

bool Owner::under(const DisplayObject& root) const {
  if (kind_ == Kind::Object) {
    auto o = object_.lock();
    return o && isUnder(o.get(), root);
  }
  if (kind_ == Kind::Token) {
    auto t = token_.lock();
    return t && isUnder(t->object, root);
  }
  return false;
}

void Timer::cancel() {
  // Only marks the timer; advance() takes it out of the list, so this may be called while the list
  // is walked.
  cancelled_ = true;
}

void Timer::pause() {
  auto rt = rt_.lock();
  if (!active() || paused_ || !rt) return;
  paused_ = true;
  // Due at 500 and paused at 300, 200 ms remain; resumed at 1000, it is due at 1200.
  remainingWhenPaused_ = std::max<Ms>(0, due_ - (*rt)->now());
}

void Timer::resume() {
  auto rt = rt_.lock();
  if (!paused_ || !rt) return;
  paused_ = false;
  due_ = (*rt)->now() + remainingWhenPaused_;
}

void Transition::cancel() {
  if (!active()) return;
  // Marked before onCancel runs, so a cancel() from inside that callback returns at once.
  cancelled_ = true;
  auto rt = rt_.lock();
  if (p_.onCancel && target_ && rt) {
    auto fn = p_.onCancel;
    auto tgt = target_;
    (*rt)->guard([&] { fn(*tgt); }, "transition");
  }
}

Runtime::Runtime() : self_(std::make_shared<Runtime*>(this)) {
  claimLoopThread();
}

Runtime::~Runtime() {
  // Handles kept elsewhere go inert: they no longer reach this runtime.
  self_.reset();
  // Transitions hold their targets; break any cycle through captured handles.
  for (auto& t : transitions_) {
    // Marked directly rather than through cancel(), so no onCancel runs during teardown.
    t->cancelled_ = true;
    t->p_ = {};
    t->target_.reset();
  }
  for (auto& t : timers_) {
    t->cancelled_ = true;
    t->fn_ = nullptr;
  }
}

TimerHandle Runtime::nextDueTimer() {
  TimerHandle best;
  for (auto& t : timers_) {
    if (!t->active() || t->paused_) continue;
    // An ended owner is noticed here, when the timer is next looked at; its function is let go at
    // once, while the timer itself stays listed until the sweep.
    if (t->owner_.ended()) {
      t->cancelled_ = true;
      t->fn_ = nullptr;
      continue;
    }
    // Timers due at the same time fire in the order of their sequence numbers.
    if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->seq_ < best->seq_)) best = t;
  }
  return best;
}

void Runtime::advance(Ms ms) {
  checkLoopThread("Runtime::advance");
  // A negative step counts as 0, but the queue is still drained and whatever is due now still
  // runs.
  const Ms target = now_ + std::max<Ms>(0, ms);
  drainQueue();
  for (;;) {
    Ms frameAt = frameTime(frame_);
    TimerHandle t = nextDueTimer();
    // A timer due at the same moment as a frame fires before it. One timer is handled per pass,
    // because its callback may add, cancel or reschedule others.
    if (t && t->due_ <= target && t->due_ <= frameAt) {
      // The max keeps the clock from going back for an event whose time has already passed.
      now_ = std::max(now_, t->due_);
      fireTimer(t);
      continue;
    }
    if (frameAt > target) break;
    now_ = std::max(now_, frameAt);
    runFrame();
  }
  // The rest of the step passes even when nothing more is due in it.
  now_ = target;
  // Ended timers may hold the last reference to a widget in their function; it is let go after
  // the list is whole again (see updateTransitions).
  std::vector<TimerHandle> ended;
  std::erase_if(timers_, [&ended](const TimerHandle& t) {
    if (t->active()) return false;
    ended.push_back(t);
    return true;
  });
  ended.clear();
}

bool Runtime::runUntil(const std::function<bool()>& cond, int realMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  for (;;) {
    drainQueue();
    // Checked before the deadline, so the condition is tested at least once even with a realMs of
    // 0.
    if (cond()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The added 1 makes each step longer than a frame period. The step does not follow real time:
    // the runtime's clock moves by this much for about every millisecond slept.
    advance(1000 / kFramesPerSecond + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Runtime::runFrame() {
  const Ms t = frameTime(frame_);
  // Counted up before any callback runs, so a zero-delay timer made during this frame waits for
  // the next one.
  ++frame_;
  drainQueue();
  // Copy: listeners may add or remove listeners.
  auto listeners = frameListeners_;
  for (auto& l : listeners) {
    // Tested again for each listener, since one called earlier in this frame may have removed it.
    // Listeners added meanwhile are not in the copy and start with the next frame.
    if (l->removed) continue;
    if (l->owner.ended()) {
      l->removed = true;
      continue;
    }
    auto fn = l->fn;
    // A listener that threw is not called again, so an error in it is reported once, not on
    // every frame.
    if (!guard([&] { fn(t); }, "frame")) l->removed = true;
  }
  {
    // Holds the removed listeners until the erase is done, so that destroying their functions
    // cannot touch a half-erased list.
    std::vector<std::shared_ptr<FrameListener>> removed;
    std::erase_if(frameListeners_, [&removed](const auto& l) {
      if (!l->removed) return false;
      removed.push_back(l);
      return true;
    });
  }
  // Runs after the listeners, so a property that both set ends the frame with the transition's
  // value.
  updateTransitions();
  if (onFrameEnd) onFrameEnd(t);
}

FrameListenerId Runtime::addFrameListener(std::function<void(Ms)> fn, Owner owner) {
  checkLoopThread("Runtime::addFrameListener");
  auto l = std::make_shared<FrameListener>();
  l->id = nextListenerId_++;
  l->fn = std::move(fn);
  l->owner = std::move(owner);
  frameListeners_.push_back(l);
  return l->id;
}

void Runtime::removeFrameListener(FrameListenerId id) {
  for (auto& l : frameListeners_)
    if (l->id == id) l->removed = true;
}

// With iterations of 0 or less the timer repeats until it is cancelled or its owner ends; a
// negative delay counts as 0.
TimerHandle Runtime::performWithDelay(Ms delay, std::function<void(TimerEvent&)> fn, int iterations,
                                      Owner owner) {
  checkLoopThread("Runtime::performWithDelay");
  auto t = std::make_shared<Timer>();
  t->fn_ = std::move(fn);
  t->delay_ = std::max<Ms>(0, delay);
  t->iterations_ = iterations;
  t->seq_ = ++seq_;
  t->owner_ = std::move(owner);
  t->rt_ = self_;
  // A zero delay waits for the next frame rather than firing inside the caller's dispatch.
  t->due_ = t->delay_ > 0 ? now_ + t->delay_ : std::max(now_ + 1, frameTime(frame_));
  timers_.push_back(t);
  return t;
}

TimerHandle Runtime::performWithDelay(Ms delay, std::function<void()> fn, int iterations, Owner owner) {
  return performWithDelay(
      delay, [fn = std::move(fn)](TimerEvent&) { fn(); }, iterations, std::move(owner));
}

void Runtime::fireTimer(const TimerHandle& t) {
  // The count, the end state and the next due time are all settled before the callback runs, so
  // the callback can cancel the timer or pause it with the right time remaining.
  ++t->fired_;
  bool last = t->iterations_ > 0 && t->fired_ >= t->iterations_;
  if (last) {
    t->finished_ = true;
  } else {
    // Repeats keep a fixed period; a zero period repeats once a frame.
    t->due_ = t->delay_ > 0 ? t->due_ + t->delay_ : frameTime(frame_ + (frameTime(frame_) <= now_ ? 1 : 0));
    // The new number puts the repeat behind timers already waiting for the same moment.
    t->seq_ = ++seq_;
  }
  TimerEvent e{t->fired_, now_};
  // A copy, so the function being run stays alive even if fn_ is cleared meanwhile.
  auto fn = t->fn_;
  // A repeating timer that threw stops, for the same reason as a frame listener.
  if (fn && !guard([&] { fn(e); }, "timer")) t->cancelled_ = true;
  if (!t->active()) t->fn_ = nullptr;
}

void Runtime::cancelAllTimers() {
  for (auto& t : timers_) t->cancel();
}

namespace {
bool live(const Timer& t, const Owner& owner) {
  return t.active() && !owner.ended();
}
}  // namespace

size_t Runtime::liveTimerCount() const {
  // Counted rather than taken from the list's size, as the list may still hold ended timers.
  return std::count_if(timers_.begin(), timers_.end(),
                       [](const TimerHandle& t) { return live(*t, t->owner_); });
}

size_t Runtime::liveTransitionCount() const {
  return std::count_if(transitions_.begin(), transitions_.end(), [](const TransitionHandle& t) {
    return t->active() && !t->target_->removed() && !t->owner_.ended();
  });
}

size_t Runtime::frameListenerCount() const {
  return std::count_if(frameListeners_.begin(), frameListeners_.end(),
                       [](const auto& l) { return !l->removed && !l->owner.ended(); });
}

// Counts only work bound to exactly this owner; an unbound owner counts the work that has none.
LiveCounts Runtime::liveCounts(const Owner& owner) const {
  LiveCounts c;
  if (owner.ended()) return c;
  for (auto& t : timers_)
    if (t->active() && t->owner_.same(owner)) ++c.timers;
  for (auto& t : transitions_)
    if (t->active() && !t->target_->removed() && t->owner_.same(owner)) ++c.transitions;
  for (auto& l : frameListeners_)
    if (!l->removed && l->owner.same(owner)) ++c.frameListeners;
  return c;
}

// Counts by position in the tree: work whose owner is root or anything below it. A transition also
// counts when only its target is there, and counts once when both are.
LiveCounts Runtime::liveCountsUnder(const DisplayObject& root) const {
  LiveCounts c;
  for (auto& t : timers_)
    if (live(*t, t->owner_) && t->owner_.under(root)) ++c.timers;
  for (auto& t : transitions_)
    if (t->active() && !t->target_->removed() && !t->owner_.ended() &&
        (t->owner_.under(root) || isUnder(t->target_.get(), root)))
      ++c.transitions;
  for (auto& l : frameListeners_)
    if (!l->removed && !l->owner.ended() && l->owner.under(root)) ++c.frameListeners;
  return c;
}

void Runtime::cancelOwnedBy(const Owner& owner) {
  // same() matches an unbound owner with all unowned work, which must not be cancelled here.
  if (!owner.bound()) return;
  auto timers = timers_;
  for (auto& t : timers)
    if (t->owner_.same(owner)) t->cancel();
  // Walks a copy, because onCancel may start new transitions and so change the list.
  auto transitions = transitions_;
  for (auto& t : transitions)
    if (t->owner_.same(owner)) t->cancel();
  for (auto& l : frameListeners_)
    if (l->owner.same(owner)) l->removed = true;
}

TransitionHandle Runtime::to(std::shared_ptr<DisplayObject> target, TransitionParams params, Owner owner) {
  checkLoopThread("Runtime::to");
  auto t = std::make_shared<Transition>();
  // A null target still gives a handle, already finished, so the caller can use the result without
  // a test.
  if (!target) {
    t->finished_ = true;
    return t;
  }
  t->target_ = std::move(target);
  t->p_ = std::move(params);
  // A negative time asks for the default; 0 is kept and jumps to the end on the first frame after
  // the delay.
  if (t->p_.time < 0) t->p_.time = defaultTransitionTime;
  if (!t->p_.easing) t->p_.easing = defaultEasing;
  t->start_ = now_ + std::max<Ms>(0, t->p_.delay);
  t->rt_ = self_;
  t->owner_ = std::move(owner);
  if (t->target_->removed() || t->owner_.ended()) {
    // Ended without onCancel, and never added to the list.
    t->cancelled_ = true;
    t->target_.reset();
    return t;
  }
  transitions_.push_back(t);
  return t;
}

TransitionHandle Runtime::from(std::shared_ptr<DisplayObject> target, TransitionParams params, Owner owner) {
  if (!target) return to(nullptr, {});
  TransitionParams back = params;
  // Swaps each given value with the current one: an object at x = 100 with x = 20 given moves to
  // 20 at once, even when there is a delay, and then animates back to 100.
  for (auto [field, prop] : kAnimated) {
    std::optional<float>& v = back.*field;
    if (!v) continue;
    float current = target->get(prop);
    target->set(prop, *v);
    v = current;
  }
  return to(std::move(target), std::move(back), std::move(owner));
}

void Runtime::cancelTransitions(const DisplayObject* target) {
  auto list = transitions_;
  for (auto& t : list)
    if (t->target_.get() == target) t->cancel();
}

void Runtime::cancelTransitions(const std::string& tag) {
  auto list = transitions_;
  for (auto& t : list)
    if (t->p_.tag == tag) t->cancel();
}

void Runtime::cancelAllTransitions() {
  auto list = transitions_;
  for (auto& t : list) t->cancel();
}

void Runtime::beginTransition(Transition& t) {
  t.begun_ = true;
  t.channels_.clear();
  const auto& p = t.p_;
  for (auto [field, prop] : kAnimated) {
    const std::optional<float>& v = p.*field;
    if (!v) continue;
    // Read when the delay is over, not when to() was called, so the run starts from wherever the
    // object is by then. With delta, a start of 50 and a value of 30 end at 80.
    float from = t.target_->get(prop);
    float to = p.delta ? from + *v : *v;
    t.channels_.push_back({static_cast<int>(prop), from, to});
  }
  // The channels are already fixed here, so a change that onStart makes to an animated property is
  // overwritten by the next step.
  if (p.onStart) {
    auto fn = p.onStart;
    auto tgt = t.target_;
    guard([&] { fn(*tgt); }, "transition");
  }
}

void Runtime::applyTransition(Transition& t, float progress) {
  // With reverse, every second run plays the curve from its end: in run 1 a progress of 0.25 is
  // eased as 0.75.
  bool backwards = t.p_.reverse && (t.iteration_ % 2 == 1);
  float e = t.p_.easing(backwards ? 1 - progress : progress);
  // The eased value is not clamped, so curves such as back and elastic can overshoot the target.
  for (auto& c : t.channels_) t.target_->set(static_cast<Prop>(c.prop), c.from + (c.to - c.from) * e);
}

void Runtime::updateTransitions() {
  auto list = transitions_;  // callbacks may start or cancel transitions
  for (auto& tp : list) {
    Transition& t = *tp;
    if (!t.active()) continue;
    if (t.target_->removed() || t.owner_.ended()) {
      t.cancelled_ = true;  // its object or its owner is gone: end quietly
      continue;
    }
    if (now_ < t.start_) continue;
    if (!t.begun_) {
      beginTransition(t);
      // onStart may have cancelled it.
      if (!t.active()) continue;
    }
    Ms elapsed = now_ - t.start_;
    // Started at 1000 with a time of 500, it stands at 0.5 at 1250. The cap at 1 makes the last
    // step land on the curve's end however late the frame is.
    float progress = t.p_.time <= 0 ? 1.0f : std::min(1.0f, float(elapsed) / float(t.p_.time));
    applyTransition(t, progress);
    if (progress < 1.0f) continue;
    // Counted after the step above, which needs the old number to choose its direction.
    ++t.iteration_;
    bool forever = t.p_.iterations <= 0;
    if (forever || t.iteration_ < t.p_.iterations) {
      // Moves on from the planned end, not from now, so a late frame does not lengthen the series.
      // The minimum of 1 ms keeps the start moving for a zero time; at most one run ends per
      // frame.
      t.start_ += std::max<Ms>(1, t.p_.time);
      if (t.p_.onRepeat) {
        auto fn = t.p_.onRepeat;
        auto tgt = t.target_;
        guard([&] { fn(*tgt); }, "transition");
      }
      continue;
    }
    // Set before onComplete, so a cancel() from there does not also run onCancel.
    t.finished_ = true;
    if (t.p_.onComplete) {
      auto fn = t.p_.onComplete;
      auto tgt = t.target_;
      guard([&] { fn(*tgt); }, "transition");
    }
  }
  // A finished handle kept by its own target must not keep that target alive. What it held is let
  // go only after the list is whole again: the last reference to a widget may be among them, and
  // its destruction cancels the work it owns, which walks this list.
  std::vector<std::shared_ptr<void>> released;
  std::erase_if(transitions_, [&released](const TransitionHandle& t) {
    if (t->active()) return false;
    // Packed behind one pointer, so the callbacks can wait in the same list as the targets.
    auto callbacks = std::make_shared<std::array<std::function<void(DisplayObject&)>, 4>>(
        std::array<std::function<void(DisplayObject&)>, 4>{
            std::move(t->p_.onStart), std::move(t->p_.onComplete), std::move(t->p_.onCancel),
            std::move(t->p_.onRepeat)});
    // A moved-from function may still hold something, so each is emptied explicitly.
    t->p_.onStart = t->p_.onComplete = t->p_.onCancel = t->p_.onRepeat = nullptr;
    released.push_back(std::move(callbacks));
    released.push_back(std::move(t->target_));
    t->target_.reset();
    return true;
  });
  released.clear();
}

// May be called from any thread; the function runs later on the loop's.
void Runtime::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
  }
  // Called after the lock is released, so onPost may use the queue itself without a deadlock.
  if (onPost) onPost();
}

std::optional<Ms> Runtime::nextWorkAt() {
  // At least 1 ms ahead, so a loop that waits for this time does not spin on a frame already due.
  const Ms nextFrame = std::max(now_ + 1, frameTime(frame_));
  bool queued;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queued = !queue_.empty();
  }
  bool everyFrame = queued || std::any_of(frameListeners_.begin(), frameListeners_.end(),
                                          [](const auto& l) { return !l->removed && !l->owner.ended(); });
  everyFrame =
      everyFrame || std::any_of(transitions_.begin(), transitions_.end(), [](const TransitionHandle& t) {
        // A transition still in its delay counts too, so it asks for every frame until it starts.
        return t->active() && !t->owner_.ended() && !(t->target_ && t->target_->removed());
      });
  if (everyFrame) return nextFrame;
  if (TimerHandle t = nextDueTimer()) return std::max(now_, t->due_);
  // Nothing is pending; only new work, such as a post(), changes that.
  return std::nullopt;
}

void Runtime::drainQueue() {
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      if (queue_.empty()) return;
      // Taken out one at a time and run without the lock, so the function may post more; what it
      // posts runs in this same drain.
      fn = std::move(queue_.front());
      queue_.pop_front();
    }
    guard(fn, "completion");
  }
}

// Returns false when the function threw, which the frame and timer code uses to stop calling it.
bool Runtime::guard(const std::function<void()>& fn, const char* where) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    reportError(e.what(), std::string("in ") + where);
  } catch (...) {
    reportError("unknown error", std::string("in ") + where);
  }
  return false;
}

void Runtime::reportError(const std::string& message, const std::string& trace) {
  // Recorded before the handler runs, so the count and the last message are right even when it
  // throws; without a handler, or after it throws, the error goes to stderr.
  ++errorCount_;
  lastError_ = message;
  if (errorHandler_) {
    try {
      errorHandler_(message, trace);
      return;
    } catch (...) {
      // A handler that throws must not take the loop down with it.
    }
  }
  std::fprintf(stderr, "unhandled error: %s (%s)\n", message.c_str(), trace.c_str());
}

}  // namespace engine
