#pragma once
// The keeper of what one owner (a screen, a widget, a round) starts on the runtime. Timers,
// transitions and frame listeners started through it are owned by it: cancelAll, or the keeper's
// end, cancels every one still pending and removes every frame listener. A keeper bound to a
// display object also ends its work once that object is removed. Callbacks wrapped by `guard`
// stop running from then on, so a late completion (a sound cut by the stop, say) cannot reach an
// owner that has stopped. After cancelAll the keeper takes new work again (a new round).
//
// Work started straight on the runtime can be given the keeper as its owner too:
//   rt.performWithDelay(500, fn, 1, tasks);

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Runtime.hpp"

namespace engine {

class Tasks {
 public:
  // `boundTo`, when given, is the object whose removal ends the keeper's work; it must outlive
  // the keeper (a widget binds the keeper it holds to itself).
  explicit Tasks(Runtime& rt, const DisplayObject* boundTo = nullptr);
  ~Tasks() { cancelAll(); }
  Tasks(const Tasks&) = delete;
  Tasks& operator=(const Tasks&) = delete;

  TimerHandle timer(Ms delay, std::function<void()> fn, int iterations = 1);
  TransitionHandle to(std::shared_ptr<DisplayObject> target, TransitionParams params);
  FrameListenerId everyFrame(std::function<void(Ms)> fn);
  void removeFrameListener(FrameListenerId id);

  void cancelAll();
  // Timers and transitions still pending, and frame listeners still registered.
  size_t live() const;
  LiveCounts liveCounts() const;
  // This keeper, as the owner of work started elsewhere.
  Owner owner() const { return Owner(*this); }

  // fn, made to do nothing once cancelAll has run, the keeper is gone or its object was removed
  // (and when fn is empty).
  template <class F>
  auto guard(F fn) const {
    std::weak_ptr<const detail::OwnerToken> token = token_;
    return [token, fn = std::move(fn)](auto&&... a) {
      if (!detail::ended(token.lock()) && present(fn)) fn(std::forward<decltype(a)>(a)...);
    };
  }

  // The runtime; valid while the runtime lives (a keeper may outlive it, and then does nothing).
  Runtime& runtime() const { return rt_; }

 private:
  friend class Owner;
  template <class F>
  static bool present(const F&) {
    return true;
  }
  template <class R, class... A>
  static bool present(const std::function<R(A...)>& f) {
    return static_cast<bool>(f);
  }
  Runtime* alive() const;

  Runtime& rt_;
  std::weak_ptr<Runtime*> rtAlive_;
  const DisplayObject* object_;
  std::shared_ptr<detail::OwnerToken> token_;
};

}  // namespace engine
