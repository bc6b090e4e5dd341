/*
 * Checks the runtime's frame listeners, timers, transitions and posted work. Apart from the test
 * with a second thread, time moves only through advance(), so due times can be checked to the
 * millisecond without waiting. Much of it concerns callbacks that change the runtime while it is
 * at work: they cancel, remove, start new work or throw. The last tests check who keeps an object
 * alive, and that its own work ends with it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Runtime.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/display/Shapes.hpp"

using namespace engine;

TEST(Runtime, FramesRunThirtyTimesASecondOnTheVirtualClock) {
  Runtime rt;
  std::vector<Ms> frames;
  rt.addFrameListener([&](Ms t) { frames.push_back(t); });
  rt.advance(1000);
  ASSERT_EQ(frames.size(), 31u);  // frames at 0, 33, 66, ..., 1000
  EXPECT_EQ(frames[1], 33);
  // Frame 3 falls on 100, not 99: the times do not add up rounded steps of 33, which would put
  // frame 30 at 990 instead of 1000.
  EXPECT_EQ(frames[3], 100);
  EXPECT_EQ(frames.back(), 1000);
  EXPECT_EQ(rt.now(), 1000);
}

TEST(Runtime, TimersFireAtTheirDueTimeInOrder) {
  Runtime rt;
  std::vector<std::pair<std::string, Ms>> log;
  rt.performWithDelay(250, [&] { log.push_back({"b", rt.now()}); });
  rt.performWithDelay(100, [&] { log.push_back({"a", rt.now()}); });
  rt.performWithDelay(250, [&] { log.push_back({"c", rt.now()}); });  // same time: creation order
  // One millisecond short of 250, so just the first has fired; the next millisecond brings both of
  // the others. Inside a callback now() is the due time, not the end of the advance.
  rt.advance(249);
  ASSERT_EQ(log.size(), 1u);
  rt.advance(1);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], (std::pair<std::string, Ms>{"a", 100}));
  EXPECT_EQ(log[1], (std::pair<std::string, Ms>{"b", 250}));
  EXPECT_EQ(log[2], (std::pair<std::string, Ms>{"c", 250}));
}

TEST(Runtime, RepeatCountsAndForever) {
  Runtime rt;
  std::vector<int> counts;
  rt.performWithDelay(
      100, [&](TimerEvent& e) { counts.push_back(e.count); }, 3);
  int forever = 0;
  // A count of 0 repeats without end: in 1000 ms a 50 ms timer fires 20 times, the one due at
  // exactly 1000 included.
  auto f = rt.performWithDelay(
      50, [&] { ++forever; }, 0);
  rt.advance(1000);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(forever, 20);
  f->cancel();
  rt.advance(1000);
  EXPECT_EQ(forever, 20);
  EXPECT_EQ(rt.liveTimerCount(), 0u);
}

TEST(Runtime, ZeroDelayWaitsForTheNextFrame) {
  Runtime rt;
  // Starting between frames tells the two apart: the callback runs neither inside performWithDelay
  // nor at 10, but at the frame at 33.
  rt.advance(10);
  Ms firedAt = -1;
  rt.performWithDelay(0, [&] { firedAt = rt.now(); });
  EXPECT_EQ(firedAt, -1);
  rt.advance(100);
  EXPECT_EQ(firedAt, 33);
}

TEST(Runtime, CancellingInsideCallbacks) {
  Runtime rt;
  int a = 0, b = 0;
  // The first callback refers to both handles by reference. They are filled in before advance()
  // runs it, so the second may be created later.
  TimerHandle tb;
  TimerHandle ta = rt.performWithDelay(
      100,
      [&] {
        ++a;
        ta->cancel();  // cancels its own repetition
        tb->cancel();  // and a timer due at the same moment
      },
      0);
  tb = rt.performWithDelay(100, [&] { ++b; });
  rt.advance(500);
  // Left alone, the first would have fired five times by 500. The second was due at the same 100
  // ms but comes later in creation order, so the cancel reaches it in time.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // Cancelling again, or a finished timer, is harmless.
  ta->cancel();
  tb->cancel();
}

TEST(Runtime, PauseAndResumeKeepTheRemainingTime) {
  Runtime rt;
  Ms firedAt = -1;
  auto t = rt.performWithDelay(300, [&] { firedAt = rt.now(); });
  rt.advance(100);
  t->pause();
  rt.advance(1000);
  EXPECT_EQ(firedAt, -1);
  // 100 of the 300 ms had passed before the pause, so 200 remain; resumed at 1100, the timer is
  // due at 1300.
  t->resume();
  rt.advance(199);
  EXPECT_EQ(firedAt, -1);
  rt.advance(1);
  EXPECT_EQ(firedAt, 1300);
}

TEST(Runtime, TransitionsReachTheirTargetAndCompleteOnce) {
  Runtime rt;
  auto r = std::make_shared<Rect>(10, 10);
  int started = 0, completed = 0;
  TransitionParams p;
  p.x = 100;
  p.alpha = 0.5f;
  p.width = 50;
  p.time = 300;
  p.delay = 100;
  p.onStart = [&](DisplayObject&) { ++started; };
  p.onComplete = [&](DisplayObject&) { ++completed; };
  rt.to(r, p);
  rt.advance(99);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(r->x, 0);
  // The delay ends at 100 and the run at 400, so 250 is the middle. The tolerance of 6 leaves room
  // for the last frame before it, at 233, where a linear course stands at about 44.
  rt.advance(151);  // 250: half way
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(r->x, 50, 6);
  rt.advance(200);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(r->x, 100);
  EXPECT_FLOAT_EQ(r->alpha, 0.5f);
  EXPECT_FLOAT_EQ(r->width(), 50);
  rt.advance(1000);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(rt.liveTransitionCount(), 0u);
}

TEST(Runtime, DefaultsAndDeltaAndFrom) {
  Runtime rt;
  rt.defaultTransitionTime = 200;
  auto r = std::make_shared<Rect>(10, 10);
  r->x = 10;
  TransitionParams p;
  p.x = 5;
  // With delta the value is added to where the object stands: 10 + 5 gives 15. No time is set, so
  // the default of 200 applies.
  p.delta = true;
  rt.to(r, p);
  rt.advance(200);
  EXPECT_FLOAT_EQ(r->x, 15);
  TransitionParams f;
  f.alpha = 0;
  f.time = 100;
  // from() puts the object at the given value at once and runs back to the value it had, here from
  // 0 to an alpha of 1.
  rt.from(r, f);
  EXPECT_FLOAT_EQ(r->alpha, 0);
  rt.advance(100);
  EXPECT_FLOAT_EQ(r->alpha, 1);
}

TEST(Runtime, RepeatsThereAndBackAndContinuousLoop) {
  Runtime rt;
  auto a = std::make_shared<Rect>(1, 1);
  auto b = std::make_shared<Rect>(1, 1);
  TransitionParams yoyo;
  yoyo.x = 100;
  yoyo.time = 100;
  yoyo.iterations = 2;
  // With reverse the second iteration runs back, so the object is at 100 after 100 ms and at 0
  // after 200, and completion is reported once, after both.
  yoyo.reverse = true;
  int done = 0;
  yoyo.onComplete = [&](DisplayObject&) { ++done; };
  rt.to(a, yoyo);
  TransitionParams loop;
  loop.y = 40;
  loop.time = 200;
  // This easing goes out and back within a single iteration: 40 at 100 ms and 0 again at 200.
  loop.easing = easing::continuousLoop;
  rt.to(b, loop);
  rt.advance(100);
  EXPECT_FLOAT_EQ(a->x, 100);
  EXPECT_FLOAT_EQ(b->y, 40);  // at the target half way through
  rt.advance(100);
  EXPECT_FLOAT_EQ(a->x, 0);
  EXPECT_FLOAT_EQ(b->y, 0);
  EXPECT_EQ(done, 1);

  auto c = std::make_shared<Rect>(1, 1);
  TransitionParams spin;
  spin.rotation = 360;
  spin.time = 100;
  // Minus one repeats without end: after 100 turns the handle is still active, and it takes a
  // cancel to stop it.
  spin.iterations = -1;
  auto h = rt.to(c, spin);
  rt.advance(10000);
  EXPECT_TRUE(h->active());
  h->cancel();
  EXPECT_FALSE(h->active());
}

TEST(Runtime, CancelOneOrAllOfAnObjectOrByTag) {
  Runtime rt;
  auto r = std::make_shared<Rect>(1, 1);
  int cancelled = 0, completed = 0;
  auto mk = [&](float x, const char* tag) {
    TransitionParams p;
    p.x = x;
    p.time = 100;
    p.tag = tag;
    p.onCancel = [&](DisplayObject&) { ++cancelled; };
    p.onComplete = [&](DisplayObject&) { ++completed; };
    return rt.to(r, p);
  };
  auto t1 = mk(10, "a");
  mk(20, "b");
  mk(30, "b");
  t1->cancel();
  rt.cancelTransitions("b");
  // One was cancelled through its handle and two by tag. Starting a transition of the same
  // property had not ended the earlier ones, or the count would differ.
  EXPECT_EQ(cancelled, 3);
  mk(40, "c");
  mk(50, "c");
  rt.cancelTransitions(r.get());
  rt.advance(200);
  EXPECT_EQ(cancelled, 5);
  EXPECT_EQ(completed, 0);
  // Cancelling leaves the object where it is and does not jump to a target; no time had passed, so
  // that is still 0.
  EXPECT_FLOAT_EQ(r->x, 0);
}

TEST(Runtime, ATransitionOnARemovedObjectEndsQuietly) {
  Runtime rt;
  auto g = std::make_shared<Group>();
  auto r = make<Rect>(g.get(), 10, 10);
  int completed = 0;
  TransitionParams p;
  p.x = 100;
  p.time = 100;
  p.onComplete = [&](DisplayObject&) { ++completed; };
  rt.to(r, p);
  rt.advance(50);
  g->removeSelf();  // removing the parent makes the child inert too
  EXPECT_TRUE(r->removed());
  rt.advance(200);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(rt.liveTransitionCount(), 0u);
  // Moving, fading or removing it again is harmless.
  r->removeSelf();
  // A transition may be asked for on a removed object, but it never reports completion.
  rt.to(r, p);
  rt.advance(200);
  EXPECT_EQ(completed, 0);
}

TEST(Runtime, CompletionInsideACallbackStartsTheNextTransition) {
  Runtime rt;
  auto r = std::make_shared<Rect>(1, 1);
  std::vector<float> seen;
  TransitionParams second;
  second.x = 0;
  second.time = 100;
  second.onComplete = [&](DisplayObject& o) { seen.push_back(o.x); };
  TransitionParams first;
  first.x = 50;
  first.time = 100;
  first.onComplete = [&](DisplayObject& o) {
    seen.push_back(o.x);
    // The new transition is added while the runtime is still finishing the first, so its list must
    // allow additions during a callback.
    rt.to(r, second);
  };
  rt.to(r, first);
  rt.advance(400);
  EXPECT_EQ(seen, (std::vector<float>{50, 0}));
}

TEST(Runtime, FrameListenersCanRemoveThemselves) {
  Runtime rt;
  int n = 0;
  // Declared before the call because the listener refers to it; it has its value by the time the
  // first frame runs.
  FrameListenerId id = 0;
  id = rt.addFrameListener([&](Ms) {
    if (++n == 3) rt.removeFrameListener(id);
  });
  rt.advance(1000);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(rt.frameListenerCount(), 0u);
}

TEST(Runtime, ErrorsReachTheHandlerAndTheLoopGoesOn) {
  Runtime rt;
  std::vector<std::string> errors;
  rt.setErrorHandler([&](const std::string& m, const std::string&) { errors.push_back(m); });
  int later = 0;
  rt.performWithDelay(10, [] { throw std::runtime_error("boom"); });
  rt.performWithDelay(20, [&] { ++later; });
  rt.addFrameListener([](Ms t) {
    // 100 is a frame time, so the listener throws once. The timer due at 20, after the first
    // throw, must still run.
    if (t == 100) throw std::runtime_error("frame");
  });
  rt.advance(200);
  EXPECT_EQ(errors, (std::vector<std::string>{"boom", "frame"}));
  EXPECT_EQ(later, 1);
}

TEST(Runtime, WorkPostedFromOtherThreadsRunsOnTheLoop) {
  Runtime rt;
  std::atomic<int> posted{0};
  int ran = 0;
  auto mainThread = std::this_thread::get_id();
  bool onMain = true;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) {
      rt.post([&] {
        // These plain variables need no lock, as posted work runs on the thread that drives the
        // runtime; the test checks this by comparing thread ids.
        ++ran;
        onMain = onMain && std::this_thread::get_id() == mainThread;
      });
      ++posted;
    }
  });
  // EXPECT rather than ASSERT, so that a timeout still reaches join(): destroying a thread that
  // was not joined ends the program.
  EXPECT_TRUE(rt.runUntil([&] { return ran == 5; }, 5000));
  worker.join();
  EXPECT_TRUE(onMain);
}

TEST(Runtime, AFinishedTransitionNoLongerHoldsItsTarget) {
  Runtime rt;
  std::weak_ptr<Rect> watch;
  TransitionHandle kept;
  {
    auto r = std::make_shared<Rect>(1, 1);
    watch = r;
    TransitionParams p;
    p.x = 10;
    p.time = 100;
    kept = rt.to(r, p);  // e.g. a widget that keeps the handle of its own transition
  }
  EXPECT_FALSE(watch.expired());  // running: the transition keeps it
  rt.advance(200);
  // The handle is still held here, so it is the finished transition that must give up its target.
  EXPECT_TRUE(watch.expired());
  kept->cancel();  // harmless after the end
}

namespace {
// A group that keeps its own work, as the app's widgets do; its end cancels that work.
struct KeepingGroup : Group {
  explicit KeepingGroup(Runtime& rt) : tasks(rt, this) {}
  // As a member, this is destroyed before the Group part of the object, so the work ends while the
  // group it belongs to is still there.
  Tasks tasks;
};
}  // namespace

TEST(Runtime, AnObjectLastHeldByEndedWorkIsLetGoSafelyAndItsOwnWorkEnds) {
  // The last reference to an object that keeps work of its own may be held by a finished
  // transition (its target or its completion), a finished timer or a removed frame listener; the
  // object's end then cancels its work while the runtime tidies its lists.
  Runtime rt;
  int fired = 0;
  // Work that ends with it and work that goes on, listed before, so that the tidying is midway.
  auto other = std::make_shared<Rect>(10, 10);
  auto filler = [&] {
    TransitionParams ends, goesOn;
    ends.x = 5;
    ends.time = 100;
    goesOn.y = 5;
    goesOn.time = 100000;
    rt.to(other, ends);
    rt.to(other, goesOn);
    rt.performWithDelay(50, [] {});
    rt.performWithDelay(100000, [] {});
    // Passing `other` ties the listener to that object: nothing removes it by id, yet the count is
    // 0 once the object is gone.
    rt.addFrameListener([](Ms) {}, other);
  };
  filler();
  {
    auto a = std::make_shared<KeepingGroup>(rt);
    a->tasks.timer(5000, [&] { ++fired; });
    // This copy goes into the completion callback, so the transition holds the object twice, as
    // its target and in its callback.
    auto held = a;
    TransitionParams p;
    p.x = 10;
    p.time = 100;
    p.onComplete = [held](DisplayObject&) {};
    rt.to(a, p);
    auto b = std::make_shared<KeepingGroup>(rt);
    b->tasks.timer(5000, [&] { ++fired; });
    rt.performWithDelay(50, [b] {});
    auto c = std::make_shared<KeepingGroup>(rt);
    c->tasks.timer(5000, [&] { ++fired; });
    FrameListenerId id = rt.addFrameListener([c](Ms) {});
    // Each object is now held by the runtime's own lists: a lets go at 100 ms, b at 50 and c at
    // 20, when this timer removes its listener.
    rt.performWithDelay(20, [&rt, id] { rt.removeFrameListener(id); });
  }
  rt.advance(200);
  // Goes past 5000 ms, when the objects' own timers would have fired had they not been cancelled.
  rt.advance(6000);
  EXPECT_EQ(fired, 0);
  other->removeSelf();
  other.reset();
  rt.advance(100);
  EXPECT_EQ(rt.liveTransitionCount(), 0u);
  EXPECT_EQ(rt.frameListenerCount(), 0u);
}
