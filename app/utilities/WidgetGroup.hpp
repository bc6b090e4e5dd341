#pragma once
// The shape every widget of the app takes. A widget is a display group made from one parameter
// struct, with start, stop, reset, show and hide; it reports upward through one callback that
// receives a PhaseEvent naming what happened, and it keeps the handle of every timer, transition
// and frame listener it starts (in its Tasks), so that stop cancels them all and nothing it
// started outlives its screen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/display/DisplayObject.hpp"

namespace app {

struct PhaseEvent {
  std::string phase;                        // what happened, e.g. "next_Round"
  engine::DisplayObject* target = nullptr;  // the widget that reports it
};
using PhaseCallback = std::function<void(const PhaseEvent&)>;

// The handles of what one owner started on the runtime. cancelAll (or dropping the keeper)
// cancels every timer and transition still pending and removes every frame listener; wrappers
// made by `guard` stop running from then on, so a late completion (a sound cut by the stop,
// say) cannot reach an owner that has stopped.
class Tasks {
 public:
  explicit Tasks(engine::Runtime& rt) : rt_(rt), alive_(std::make_shared<bool>(true)) {}
  ~Tasks() { cancelAll(); }
  Tasks(const Tasks&) = delete;
  Tasks& operator=(const Tasks&) = delete;

  engine::TimerHandle timer(engine::Ms delay, std::function<void()> fn, int iterations = 1);
  engine::TransitionHandle to(engine::ObjectPtr target, engine::TransitionParams params);
  engine::FrameListenerId everyFrame(std::function<void(engine::Ms)> fn);
  void removeFrameListener(engine::FrameListenerId id);

  void cancelAll();
  // Timers and transitions still pending, and frame listeners still registered.
  size_t live() const;

  // fn, made to do nothing once cancelAll has run or the keeper is gone (and when fn is empty).
  template <class F>
  auto guard(F fn) const {
    std::weak_ptr<bool> alive = alive_;
    return [alive, fn = std::move(fn)](auto&&... a) {
      auto on = alive.lock();
      if (on && *on && present(fn)) fn(std::forward<decltype(a)>(a)...);
    };
  }

  engine::Runtime& runtime() const { return rt_; }

 private:
  template <class F>
  static bool present(const F&) {
    return true;
  }
  template <class R, class... A>
  static bool present(const std::function<R(A...)>& f) {
    return static_cast<bool>(f);
  }
  void prune();
  engine::Runtime& rt_;
  std::shared_ptr<bool> alive_;
  std::vector<engine::TimerHandle> timers_;
  std::vector<engine::TransitionHandle> transitions_;
  std::vector<engine::FrameListenerId> frames_;
};

class WidgetGroup : public engine::Group {
 public:
  explicit WidgetGroup(engine::Runtime& rt) : tasks_(rt) {}

  virtual void start() {}
  // Cancels everything the widget started; a stopped widget may be started again.
  virtual void stop() { tasks_.cancelAll(); }
  virtual void reset() {}
  virtual void show() { isVisible = true; }
  virtual void hide() { isVisible = false; }

  Tasks& tasks() { return tasks_; }
  engine::Runtime& runtime() const { return tasks_.runtime(); }

 private:
  Tasks tasks_;
};

}  // namespace app
