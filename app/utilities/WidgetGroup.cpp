/*
 * Records what an owner starts on the runtime so that it can all be cancelled together. Timers and
 * transitions are kept as handles and pruned whenever another is started; frame listeners are kept
 * by id until they are removed.
 */
#include "app/utilities/WidgetGroup.hpp"

#include <algorithm>

namespace app {

void Tasks::prune() {
  // A long-lived owner starts many short tasks; forget the finished ones as it goes.
  std::erase_if(timers_, [](const engine::TimerHandle& t) { return !t->active(); });
  std::erase_if(transitions_, [](const engine::TransitionHandle& t) { return !t->active(); });
}

engine::TimerHandle Tasks::timer(engine::Ms delay, std::function<void()> fn, int iterations) {
  prune();
  auto t = rt_.performWithDelay(delay, std::move(fn), iterations);
  timers_.push_back(t);
  return t;
}

engine::TransitionHandle Tasks::to(engine::ObjectPtr target, engine::TransitionParams params) {
  prune();
  auto t = rt_.to(std::move(target), std::move(params));
  transitions_.push_back(t);
  return t;
}

engine::FrameListenerId Tasks::everyFrame(std::function<void(engine::Ms)> fn) {
  auto id = rt_.addFrameListener(std::move(fn));
  frames_.push_back(id);
  return id;
}

// Dropped from the list as well, or live would go on counting it.
void Tasks::removeFrameListener(engine::FrameListenerId id) {
  rt_.removeFrameListener(id);
  std::erase(frames_, id);
}

void Tasks::cancelAll() {
  *alive_ = false;
  // Wrappers already made by guard keep watching the old flag, now false. The new flag serves
  // wrappers made from here on, which lets a stopped owner start again.
  alive_ = std::make_shared<bool>(true);
  // Cancelling may run callbacks that start new tasks; those belong to the next round.
  auto timers = std::move(timers_);
  auto transitions = std::move(transitions_);
  auto frames = std::move(frames_);
  // A moved-from vector has no guaranteed content, so each is cleared explicitly.
  timers_.clear();
  transitions_.clear();
  frames_.clear();
  for (auto& t : timers) t->cancel();
  for (auto& t : transitions) t->cancel();
  for (auto id : frames) rt_.removeFrameListener(id);
}

// Finished handles stay listed until the next prune, so the active ones are counted instead of
// taking the sizes.
size_t Tasks::live() const {
  auto timers = std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->active(); });
  auto transitions =
      std::count_if(transitions_.begin(), transitions_.end(), [](const auto& t) { return t->active(); });
  return static_cast<size_t>(timers + transitions) + frames_.size();
}

}  // namespace app
