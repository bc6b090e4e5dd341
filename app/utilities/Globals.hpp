#pragma once
// Small app-wide values that screens keep between visits.

namespace app {

struct Globals {
  // The colour-drawing picture list's scroll position.
  float colorDrawringScrollViewX = 0;
  void init() { colorDrawringScrollViewX = 0; }
};

}  // namespace app
