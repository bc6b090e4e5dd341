// The green guardians at 1460 x 720 in headless mode, during a right drop's burst: the item
// sinking through its window as it rises, then the bin's pulse and the hundred confetti pieces,
// both bins standing. Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include "app/scene/Fun/GreenGuardiansActivity.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/GreenGuardians/GreenGuardiansContreller.hpp"
#include "bench/BenchApp.hpp"
#include "engine/input/Touch.hpp"

namespace {

using app::greenguardians::GreenGuardiansContreller;

app::greenguardians::GreenGuardiansContreller* openGuardians(bench::BenchApp& a) {
  if (!a.openFromMenu("green_guardians_game")) return nullptr;
  a.engine->runtime().advance(600);
  auto* s = dynamic_cast<app::GreenGuardiansActivity*>(
      a.engine->scenes().getScene(app::GreenGuardiansActivity::kName));
  return s ? s->guardians() : nullptr;
}

// Runs the round until the gate opens and drops its first item right on its bin; false when the
// gate does not open.
bool rightDrop(bench::BenchApp& a, GreenGuardiansContreller& c) {
  for (int ms = 0; ms < 15000 && !c.touchOpen(); ms += 50) a.engine->runtime().advance(50);
  if (!c.touchOpen() || c.garbages().empty()) return false;
  const auto& item = c.garbages().front();
  const engine::Point from = app::DragToTarget::pictureCentre(*item->picture());
  const engine::Point to = app::DragToTarget::pictureCentre(*c.basketOf(item->tag())->picture());
  auto& t = a.engine->touch();
  t.inject(engine::TouchEvent::Began, from.x, from.y);
  t.inject(engine::TouchEvent::Moved, (from.x + to.x) / 2, (from.y + to.y) / 2);
  t.inject(engine::TouchEvent::Moved, to.x, to.y);
  t.inject(engine::TouchEvent::Ended, to.x, to.y);
  return item->sorted;
}

}  // namespace

// The first two seconds after a right drop, again and again: a new round is dealt and played to
// its first right drop with the clock stopped.
static void BM_GreenGuardiansDuringARightDrop(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-guardians", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  GreenGuardiansContreller* c = openGuardians(a);
  if (!c || !rightDrop(a, *c)) {
    state.SkipWithError("no right drop");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (++frames > 60) {
      state.PauseTiming();
      frames = 0;
      c->playNextLevel();
      const bool ok = rightDrop(a, *c);
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("no right drop");
        return;
      }
    }
    a.frame();
  }
}
BENCHMARK(BM_GreenGuardiansDuringARightDrop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
