#pragma once
// Registrations that undo themselves. A listener list hands out a Subscription per listener;
// dropping the subscription (or calling reset) takes the listener out again. The subscription may
// outlive the list: it then does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~Subscription() { reset(); }
  Subscription(Subscription&& o) noexcept : undo_(std::exchange(o.undo_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      undo_ = std::exchange(o.undo_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Takes the listener out now; a second call does nothing.
  void reset() {
    if (auto undo = std::exchange(undo_, nullptr)) undo();
  }
  // True while it still holds a registration.
  explicit operator bool() const { return static_cast<bool>(undo_); }

 private:
  std::function<void()> undo_;
};

// Listeners called in the order they were added. A listener added or removed during a dispatch
// takes effect from the next one.
template <class Sig>
class Listeners;

template <class R, class... A>
class Listeners<R(A...)> {
 public:
  using Fn = std::function<R(A...)>;

  Subscription add(Fn fn) {
    const uint64_t id = nextId_++;
    entries_->push_back({id, std::move(fn)});
    std::weak_ptr<std::vector<Entry>> weak = entries_;
    return Subscription([weak, id] {
      if (auto entries = weak.lock()) std::erase_if(*entries, [id](const Entry& e) { return e.id == id; });
    });
  }
  size_t size() const { return entries_->size(); }
  bool empty() const { return entries_->empty(); }
  // The listeners as they are now, for one dispatch.
  std::vector<Fn> snapshot() const {
    std::vector<Fn> out;
    out.reserve(entries_->size());
    for (const auto& e : *entries_) out.push_back(e.fn);
    return out;
  }

 private:
  struct Entry {
    uint64_t id;
    Fn fn;
  };
  std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  uint64_t nextId_ = 1;
};

}  // namespace engine
