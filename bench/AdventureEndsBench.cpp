// The ends of two adventure rounds at 1460 x 720 in headless mode: the cost of a frame while the
// road trip's van drives off with its kid through a stream of 500 confetti after its burst of 100,
// and while the coloured train's 200 confetti fly and the train leaves. Between the timed stretches
// the next round is played with the clock stopped.
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include "app/scene/Colors/ColorRoadTripActivity.hpp"
#include "app/scene/Colors/ColoredTrainActivity.hpp"
#include "app/sceneWidgets/ColorRoadTrip/RoadTripColourMatchGame.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/TrainAdventure/ColouredTrainController.hpp"
#include "bench/BenchApp.hpp"
#include "engine/input/Touch.hpp"

namespace {

void drag(bench::BenchApp& a, engine::Point from, engine::Point to) {
  a.engine->touch().inject(engine::TouchEvent::Began, from.x, from.y);
  a.engine->runtime().advance(34);
  a.engine->touch().inject(engine::TouchEvent::Moved, to.x, to.y);
  a.engine->runtime().advance(34);
  a.engine->touch().inject(engine::TouchEvent::Ended, to.x, to.y);
}

template <class F>
bool runUntil(bench::BenchApp& a, F cond, engine::Ms maxMs) {
  for (engine::Ms t = 0; t < maxMs && !cond(); t += 33) a.engine->runtime().advance(33);
  return cond();
}

template <class Scene>
Scene* reopen(bench::BenchApp& a, const std::string& id, const char* scene) {
  a.app->services().GameController->goBackToFirstParentGame();
  a.engine->runtime().advance(1000);
  a.engine->scenes().removeHidden();
  if (!a.openFromMenu(id)) return nullptr;
  a.engine->runtime().advance(600);
  return dynamic_cast<Scene*>(a.engine->scenes().getScene(scene));
}

// Delivers the kid of the van's colour and runs on to the start of the confetti stream.
bool toDriveOff(bench::BenchApp& a, app::RoadTripColourMatchGame& c) {
  if (!c.inner() || !runUntil(
                        a, [&] { return c.touchOpen(); }, 20000))
    return false;
  app::Bus& van = c.inner()->getCurrentBus();
  app::Kid& kid = c.inner()->kid(van.index());
  drag(a, app::DragToTarget::pictureCentre(*kid.picture()), app::DragToTarget::pictureCentre(*van.picture()));
  a.engine->runtime().advance(2600);  // seat 730, bounce 390, 1400 to the stream
  return van.seatedKid() != nullptr;
}

// Places the three objects and runs on to the burst of 200 confetti.
bool toTrainEnd(bench::BenchApp& a, app::ColouredTrainController& c) {
  for (int k = 0; k < 3; ++k) {
    if (!runUntil(
            a, [&] { return c.touchOpen(); }, 20000))
      return false;
    for (auto& o : c.objects()) {
      if (o->isCompleted) continue;
      for (auto& b : c.bogies())
        if (b->tag() == o->tag())
          drag(a, app::DragToTarget::pictureCentre(*o->picture()),
               app::DragToTarget::pictureCentre(*b->picture()));
      break;
    }
  }
  a.engine->runtime().advance(2100);  // the last object's ride, then 1300 to the burst
  return true;
}

// Times frames of the round's end, playing the next round with the clock stopped whenever one is
// reported, and reopening the activity when its visit is over (the scene and its controller go with
// it after the last round).
template <class Scene, class Controller, class Get, class ToEnd>
void timeEnds(benchmark::State& state, const char* id, const char* sceneName, Get controllerOf, ToEnd toEnd,
              const char* missing) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-adventures", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  auto* s = reopen<Scene>(a, id, sceneName);
  Controller* c = s ? controllerOf(*s) : nullptr;
  if (!c || !toEnd(a, *c)) {
    state.SkipWithError(missing);
    return;
  }
  int reported = c->roundsReported();
  for (auto _ : state) {
    const bool gone = !a.engine->scenes().getScene(sceneName) || c->stopped();
    if (gone || c->roundsReported() != reported) {
      state.PauseTiming();
      if (gone) {
        s = reopen<Scene>(a, id, sceneName);
        c = s ? controllerOf(*s) : nullptr;
      }
      const bool ok = c && toEnd(a, *c);
      if (ok) reported = c->roundsReported();
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the next round did not come");
        return;
      }
    }
    a.frame();
  }
}

}  // namespace

static void BM_RoadTripDriveOff(benchmark::State& state) {
  timeEnds<app::ColorRoadTripActivity, app::RoadTripColourMatchGame>(
      state, "colorful_road_trip_game", "scene.Colors.ColorRoadTripActivity",
      [](app::ColorRoadTripActivity& s) { return s.roadTrip(); }, toDriveOff, "no road trip to play");
}
BENCHMARK(BM_RoadTripDriveOff)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_ColouredTrainEnd(benchmark::State& state) {
  timeEnds<app::ColoredTrainActivity, app::ColouredTrainController>(
      state, "colour_train_adventure", "scene.Colors.ColoredTrainActivity",
      [](app::ColoredTrainActivity& s) { return s.train(); }, toTrainEnd, "no train to play");
}
BENCHMARK(BM_ColouredTrainEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
