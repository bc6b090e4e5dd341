#pragma once
// The frames of a scroll view being dragged: 40 units a frame, 600 to the left and back, from a
// finger held down at (x0, y). One sweep runs first, so that every picture the sweep brings into
// view is loaded and the loop measures the frames of a view already seen.

#include <benchmark/benchmark.h>

#include "bench/BenchApp.hpp"
#include "engine/input/Touch.hpp"

namespace bench {

inline void timeScrollSweep(BenchApp& a, benchmark::State& state, float x0, float y) {
  auto& touch = a.engine->touch();
  touch.inject(engine::TouchEvent::Began, x0, y);
  int step = 0;
  auto frame = [&] {
    int k = step++ % 30;
    float dx = 40.0f * static_cast<float>(k < 15 ? k : 30 - k);
    touch.inject(engine::TouchEvent::Moved, x0 - dx - 11, y);
    a.engine->runtime().advance(33);
    a.engine->render();
  };
  for (int i = 0; i < 30; ++i) frame();
  for (auto _ : state) frame();
  touch.inject(engine::TouchEvent::Ended, x0, y);
}

}  // namespace bench
