// Work bound to its owner: timers, transitions and frame listeners that end with the display
// object or the Tasks keeper that owns them, handles that outlive their runtime, and the loop's
// thread check.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/LoopThread.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/display/Shapes.hpp"

using namespace engine;

namespace {

// One of each kind of work, all owned by `owner`, counting how often each runs.
struct Started {
  int ticks = 0, frames = 0, cancels = 0;
  std::shared_ptr<Rect> target = std::make_shared<Rect>(10, 10);
  void start(Runtime& rt, const Owner& owner) {
    rt.performWithDelay(
        100, [this] { ++ticks; }, 0, owner);
    rt.addFrameListener([this](Ms) { ++frames; }, owner);
    TransitionParams p;
    p.x = 500;
    p.time = 1000;
    p.onCancel = [this](DisplayObject&) { ++cancels; };
    rt.to(target, p, owner);
  }
};

}  // namespace

TEST(OwnedWork, EndsQuietlyOnceItsObjectIsRemovedOrGone) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "removed");
    Runtime rt;
    Group stage;
    auto widget = make<Group>(&stage);
    Started w, free;
    w.start(rt, widget);
    free.start(rt, {});
    rt.advance(200);
    EXPECT_EQ(rt.liveCounts(widget), (LiveCounts{1, 1, 1}));
    const Ms x = w.target->x;
    EXPECT_GT(x, 0);

    widget->removeSelf();
    if (destroy) widget.reset();
    rt.advance(500);
    EXPECT_EQ(w.ticks, 2);
    EXPECT_LE(w.frames, 7);
    EXPECT_EQ(w.target->x, x);  // the transition stopped where it was
    EXPECT_EQ(w.cancels, 0);    // quietly, as for a removed target
    EXPECT_EQ(free.ticks, 7);   // work without an owner goes on
    EXPECT_EQ(rt.liveTimerCount(), 1u);
    EXPECT_EQ(rt.liveTransitionCount(), 1u);
    EXPECT_EQ(rt.frameListenerCount(), 1u);
  }
}

TEST(OwnedWork, AKeeperCancelsItsOwnAndTakesNewWorkAfterwards) {
  Runtime rt;
  Started a, b, free;
  auto tasks = std::make_unique<Tasks>(rt);
  a.start(rt, *tasks);
  free.start(rt, {});
  int guarded = 0;
  auto late = tasks->guard([&] { ++guarded; });
  rt.advance(200);
  EXPECT_EQ(tasks->liveCounts(), (LiveCounts{1, 1, 1}));
  EXPECT_EQ(tasks->live(), 3u);

  tasks->cancelAll();
  EXPECT_EQ(a.cancels, 1);  // cancelled at once, with its onCancel
  EXPECT_EQ(tasks->live(), 0u);
  late();
  EXPECT_EQ(guarded, 0);

  b.start(rt, *tasks);  // a new round
  rt.advance(200);
  EXPECT_EQ(a.ticks, 2);
  EXPECT_EQ(b.ticks, 2);
  EXPECT_EQ(tasks->live(), 3u);
  tasks.reset();  // the keeper's end cancels the rest
  EXPECT_EQ(b.cancels, 1);
  EXPECT_EQ(rt.liveTimerCount() + rt.liveTransitionCount() + rt.frameListenerCount(), 3u);  // free's
}

TEST(OwnedWork, AKeeperBoundToAWidgetEndsWithItsRemoval) {
  Runtime rt;
  Group stage;
  auto widget = make<Group>(&stage);
  Tasks tasks(rt, widget.get());
  int ticks = 0, guarded = 0;
  tasks.timer(
      100, [&] { ++ticks; }, 0);
  auto late = tasks.guard([&] { ++guarded; });
  rt.advance(100);
  widget->removeSelf();
  rt.advance(500);
  late();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(guarded, 0);
  EXPECT_EQ(tasks.live(), 0u);
}

TEST(OwnedWork, CountsUnderAScreenTakeItsWidgetsAndTargets) {
  Runtime rt;
  Group stage;
  auto screen = make<Group>(&stage);
  auto widget = make<Group>(screen.get());
  auto other = make<Group>(&stage);
  Tasks widgetTasks(rt, widget.get());
  widgetTasks.timer(100, [] {});
  rt.addFrameListener([](Ms) {}, widget);
  TransitionParams p;
  p.alpha = 0;
  rt.to(make<Rect>(screen.get(), 5, 5), p);  // no owner, a target on the screen
  rt.to(make<Rect>(other.get(), 5, 5), p);
  EXPECT_EQ(rt.liveCountsUnder(*screen), (LiveCounts{1, 1, 1}));
  EXPECT_EQ(rt.liveCountsUnder(*other), (LiveCounts{0, 1, 0}));
  screen->removeSelf();
  EXPECT_EQ(rt.liveCountsUnder(*screen).total(), 0u);
}

TEST(OwnedWork, HandlesAndKeepersThatOutliveTheRuntimeAreInert) {
  TimerHandle timer, paused;
  TransitionHandle transition;
  std::unique_ptr<Tasks> tasks;
  int cancels = 0;
  auto target = std::make_shared<Rect>(1, 1);
  {
    Runtime rt;
    timer = rt.performWithDelay(1000, [] {});
    paused = rt.performWithDelay(1000, [] {});
    paused->pause();
    TransitionParams p;
    p.x = 10;
    p.onCancel = [&](DisplayObject&) { ++cancels; };
    transition = rt.to(target, p);
    tasks = std::make_unique<Tasks>(rt);
    tasks->timer(100, [] {});
  }
  EXPECT_FALSE(timer->active());
  EXPECT_FALSE(transition->active());
  timer->pause();
  timer->resume();
  paused->resume();
  timer->cancel();
  transition->cancel();
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(transition->target(), nullptr);  // the target is let go
  tasks->cancelAll();
  EXPECT_EQ(tasks->live(), 0u);
  tasks.reset();
}

#if PIMBOLO_THREAD_CHECKS
TEST(LoopThreadDeathTest, RuntimeAndDisplayCallsFromAnotherThreadStopTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto offLoop = [](auto fn) {
    Runtime rt;
    std::thread t(fn, std::ref(rt));
    t.join();
  };
  EXPECT_DEATH(offLoop([](Runtime& rt) { rt.performWithDelay(10, [] {}); }),
               "Runtime::performWithDelay called from another thread than the loop's");
  EXPECT_DEATH(offLoop([](Runtime&) {
                 Group g;
                 g.insert(std::make_shared<Rect>(1, 1));
               }),
               "Group::insert called from another thread");
  // What other threads may do: hand work to the loop.
  Runtime rt;
  int ran = 0;
  std::thread t([&] { rt.post([&] { ++ran; }); });
  t.join();
  rt.advance(40);
  EXPECT_EQ(ran, 1);
}
#endif
