#pragma once
// The display tree's changed flag. Everything that alters what is drawn (a property, a child
// list, a picture, a text, a sprite frame, a scroll position, a mask, paint) marks it, and the
// window's loop draws only when it moved since the frame it last drew. It is one count for every
// tree of the process: a change to an object that is not on the screen costs at most one frame
// drawn for nothing, and a change is never missed.

#include <cstdint>
#include <ostream>

namespace engine {

namespace detail {
inline uint64_t displayChanges = 1;
}

inline void markDisplayChanged() {
  ++detail::displayChanges;
}
// Grows with every change; equal counts mean nothing drawn has changed in between.
inline uint64_t displayChangeCount() {
  return detail::displayChanges;
}

// A drawn property: reads like a T, and storing a different value marks the display changed.
template <class T>
class Watched {
 public:
  constexpr explicit Watched(T v = T{}) : v_(v) {}
  Watched(const Watched& o) : v_(o.v_) {}
  Watched& operator=(const Watched& o) { return *this = o.v_; }
  Watched& operator=(const T& v) {
    if (!(v == v_)) {
      v_ = v;
      markDisplayChanged();
    }
    return *this;
  }
  operator const T&() const { return v_; }
  const T& get() const { return v_; }

  Watched& operator+=(const T& d) { return *this = T(v_ + d); }
  Watched& operator-=(const T& d) { return *this = T(v_ - d); }
  Watched& operator*=(const T& d) { return *this = T(v_ * d); }
  Watched& operator/=(const T& d) { return *this = T(v_ / d); }
  Watched& operator++() { return *this = T(v_ + 1); }
  Watched& operator--() { return *this = T(v_ - 1); }

 private:
  T v_;
};

template <class T>
requires requires(std::ostream& os, const T& v) {
  os << v;
}
std::ostream& operator<<(std::ostream& os, const Watched<T>& w) {
  return os << w.get();
}

// JSON dumps take the value (found by the JSON library through the argument's namespace).
template <class Json, class T>
void to_json(Json& j, const Watched<T>& w) {
  j = w.get();
}

}  // namespace engine
