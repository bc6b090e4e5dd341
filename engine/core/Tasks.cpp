#include "engine/core/Tasks.hpp"

#include <utility>

#include "engine/display/DisplayObject.hpp"

namespace engine {

Tasks::Tasks(Runtime& rt, const DisplayObject* boundTo)
    : rt_(rt),
      rtAlive_(rt.self_),
      object_(boundTo),
      token_(std::make_shared<detail::OwnerToken>(detail::OwnerToken{boundTo})) {}

Runtime* Tasks::alive() const {
  auto rt = rtAlive_.lock();
  return rt ? *rt : nullptr;
}

TimerHandle Tasks::timer(Ms delay, std::function<void()> fn, int iterations) {
  return rt_.performWithDelay(delay, std::move(fn), iterations, owner());
}

TransitionHandle Tasks::to(std::shared_ptr<DisplayObject> target, TransitionParams params) {
  return rt_.to(std::move(target), std::move(params), owner());
}

FrameListenerId Tasks::everyFrame(std::function<void(Ms)> fn) {
  return rt_.addFrameListener(std::move(fn), owner());
}

void Tasks::removeFrameListener(FrameListenerId id) {
  if (Runtime* rt = alive()) rt->removeFrameListener(id);
}

void Tasks::cancelAll() {
  Runtime* rt = alive();
  if (!rt) return;
  // A new token first: cancelling may run callbacks that start new work, which belongs to the
  // next round; the old token's work is what ends here.
  Owner old = owner();
  auto keep = std::exchange(token_, std::make_shared<detail::OwnerToken>(detail::OwnerToken{object_}));
  rt->cancelOwnedBy(old);
}

LiveCounts Tasks::liveCounts() const {
  Runtime* rt = alive();
  return rt ? rt->liveCounts(owner()) : LiveCounts{};
}

size_t Tasks::live() const {
  return liveCounts().total();
}

}  // namespace engine
