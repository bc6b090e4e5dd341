// The celebration's timeline on the virtual clock: overlay at once, an effect at 400 ms, the
// cheer at 900 ms, the continuation once at 7400 ms, and nothing after invalidate.

#include <gtest/gtest.h>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/Congratulations.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "support/AppHarness.hpp"
#include "support/MissingAssets.hpp"

using app::Congratulations;
using app::SoundController;
using apptest::Harness;

namespace {
// Brings the app to its menu before a celebration starts. The audio log is emptied afterwards, so
// the counts below hold no sounds from getting there.
struct Fixture {
  explicit Fixture(apptest::HarnessOptions o = {}) : h(std::move(o)) {
    h.toMenu();
    h.audio().clear();
  }
  bool multitouch() { return h.engine->touch().multitouch(); }
  size_t cheers() {
    size_t n = 0;
    for (const auto& p : h.audio().plays()) n += p.channel == SoundController::kYay;
    return n;
  }
  // A new celebration at the top of the stage, started.
  std::shared_ptr<Congratulations> start(std::function<void()> continuation = {}) {
    // A test without its own continuation gets one that counts, so `continued` shows both a
    // missing call and a repeated one.
    if (!continuation) continuation = [this] { ++continued; };
    auto c = Congratulations::init(*h.s().widgets, {.continuation = std::move(continuation)});
    h.engine->stage().insert(c);
    c->start();
    return c;
  }
  Harness h;
  int continued = 0;
};
}  // namespace

TEST(Celebration, RunsItsTimelineAndContinuesOnceAt7400) {
  Fixture f;
  testsupport::NoMissingAssets assets(f.h.files());
  auto c = f.start();
  EXPECT_TRUE(f.multitouch());
  EXPECT_EQ(c->id, "celebration");
  EXPECT_EQ(c->parent(), &f.h.engine->stage());
  // Children are drawn in index order, so the last index means the celebration lies above
  // everything else on the stage.
  EXPECT_EQ(f.h.engine->stage().indexOf(c.get()), static_cast<int>(f.h.engine->stage().numChildren()) - 1);
  ASSERT_EQ(c->numChildren(), 1u);
  auto overlay = c->child(0);
  EXPECT_EQ(overlay, c->overlay());
  const app::Geometry& geo = f.h.s().geometry;
  EXPECT_FLOAT_EQ(overlay->width(), geo._W + 100);
  EXPECT_FLOAT_EQ(overlay->height(), geo._H);

  // The overlay takes the touches meant for anything beneath.
  auto beneath = std::make_shared<engine::Rect>(4000, 4000);
  int reached = 0;
  beneath->addTouchListener([&](const engine::TouchEvent&) { return ++reached, true; });
  // Inserting at the celebration's own index puts the rectangle directly under it and moves the
  // celebration up by one. At 4000 units a side it covers the tapped point, so only the overlay
  // can keep the touch from it.
  f.h.engine->stage().insert(f.h.engine->stage().indexOf(c.get()), beneath);
  f.h.engine->touch().tap(geo._w, geo._h);
  EXPECT_EQ(reached, 0);
  beneath->removeSelf();
  // Each moment of the timeline is checked from both sides: nothing at 399 ms, the effect at 400
  // ms.
  f.h.advance(399);
  EXPECT_EQ(c->numChildren(), 1u);
  f.h.advance(1);
  ASSERT_NE(c->effect(), nullptr);
  size_t items = c->kind() == Congratulations::Kind::Confetti ? 140 : 20;
  // Above the overlay, the effect with all its items.
  ASSERT_EQ(c->numChildren(), 2u);
  EXPECT_EQ(c->child(0), c->overlay());
  EXPECT_EQ(c->child(1).get(), c->effect());
  EXPECT_EQ(c->effect()->numChildren(), items);
  EXPECT_EQ(c->effect()->items().size(), items);
  f.h.engine->render();
  f.h.advance(499);
  EXPECT_EQ(f.cheers(), 0u);
  f.h.advance(1);
  EXPECT_EQ(f.cheers(), 1u);
  EXPECT_TRUE(f.h.audio().isPlaying(SoundController::kYay));

  // The clock stands at 900 ms here (399 + 1 + 499 + 1). Adding 6499 brings it to 7399, the last
  // millisecond before the continuation is due.
  f.h.advance(7400 - 900 - 1);
  EXPECT_EQ(f.continued, 0);
  f.h.advance(1);
  EXPECT_EQ(f.continued, 1);
  EXPECT_EQ(c->numChildren(), 0u);
  EXPECT_EQ(c->parent(), nullptr);  // it has left the stage
  EXPECT_TRUE(c->ended());
  EXPECT_FALSE(f.multitouch());
  EXPECT_FALSE(f.h.audio().isPlaying(SoundController::kYay));
  f.h.advance(10000);
  EXPECT_EQ(f.continued, 1);
}

TEST(Celebration, InvalidateEndsItAtAnyMomentAndTheContinuationNeverRuns) {
  // The moments fall before the clock moves, before the effect, after both effect and cheer, and
  // one millisecond before the continuation.
  for (engine::Ms at : {0, 200, 3000, 7399}) {
    SCOPED_TRACE(at);
    Fixture f;
    auto c = f.start();
    f.h.advance(at);
    c->invalidate();
    EXPECT_EQ(c->numChildren(), 0u);
    EXPECT_EQ(c->tasks().live(), 0u);
    EXPECT_FALSE(f.multitouch());
    EXPECT_FALSE(f.h.audio().isPlaying(SoundController::kYay));
    // The log keeps a cheer that has begun, so ending at 3000 still counts 1 although the sound no
    // longer plays. Ending at 200 must leave it at 0 even after the long wait below.
    EXPECT_EQ(f.cheers(), at >= 900 ? 1u : 0u);
    f.h.advance(10000);
    EXPECT_EQ(f.continued, 0);
    EXPECT_EQ(c->numChildren(), 0u);
    EXPECT_EQ(c->effect(), nullptr);
    EXPECT_EQ(f.cheers(), at >= 900 ? 1u : 0u);
    // A second call, later, changes nothing (not even another celebration's multitouch).
    f.h.engine->touch().setMultitouch(true);
    c->invalidate();
    c->stop();
    EXPECT_TRUE(f.multitouch());
    // Nor does a start after the end.
    c->start();
    EXPECT_EQ(c->numChildren(), 0u);
    EXPECT_EQ(c->tasks().live(), 0u);
  }
}

TEST(Celebration, TheContinuationMayEndItAndDropItsHandle) {
  Fixture f;
  std::shared_ptr<Congratulations> held;
  int calls = 0;
  std::weak_ptr<Congratulations> watch;
  // The lambda reads `held` by reference. That works because the continuation runs at 7400 ms,
  // long after start has returned and the assignment is done. Its last step drops the test's
  // handle while the celebration is still in the middle of its own call.
  held = f.start([&] {
    ++calls;
    held->invalidate();  // as a scene that leaves does on hide
    held->removeSelf();
    held.reset();
  });
  // A weak handle doesn't keep the celebration alive, so it expires only if no timer or callback
  // still owns a reference.
  watch = held;
  f.h.advance(7400);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(held, nullptr);
  EXPECT_TRUE(watch.expired());  // nothing of it stays behind
  EXPECT_FALSE(f.multitouch());

  // Removing one and letting it go ends it too: nothing of it stays behind.
  const size_t onStage = f.h.engine->stage().numChildren();
  {
    // Here the removal alone has to switch multitouch off and cancel the continuation, as
    // invalidate is not called.
    auto dropped = f.start();
    dropped->removeSelf();
  }
  EXPECT_EQ(f.h.engine->stage().numChildren(), onStage);
  EXPECT_FALSE(f.multitouch());
  f.h.advance(8000);
  EXPECT_EQ(f.continued, 0);
}

TEST(Celebration, ItemsPopOnceAndStartAcrossTheColumnsOfTheContentWidth) {
  for (int width : {1136, 1460}) {
    SCOPED_TRACE(width);
    apptest::HarnessOptions o;
    o.width = width;
    o.height = 640;
    Fixture f(o);
    const bool wide = f.h.s().geometry._W > 1200;
    float rightmost = 0;
    bool popped = false;
    // The seed makes each round repeatable while the rounds differ in kind and columns. Together
    // they must show a kind other than confetti and reach the last column.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      f.h.s().utility->seed(seed);
      auto c = f.start();
      f.h.advance(400);
      for (const auto& item : c->effect()->items()) {
        rightmost = std::max(rightmost, item->x.get());
        // No time has passed since the effect began at 400 ms, so x is still the starting column,
        // a multiple of 50.
        EXPECT_EQ(static_cast<int>(item->x) % 50, 0);
      }
      if (c->kind() != Congratulations::Kind::Confetti && !popped) {
        // Two fingers at once on two items, each the topmost at its centre.
        std::vector<app::CelebrationItemPtr> free;
        // Items may overlap, and a touch goes to the topmost hit first. Only items that are
        // themselves hit first at their centre, on the visible height, can be popped predictably.
        for (const auto& item : c->effect()->items()) {
          engine::Bounds b = item->contentBounds();
          float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
          std::vector<engine::DisplayObject*> hits;
          engine::collectHits(f.h.engine->stage(), cx, cy, hits);
          if (!hits.empty() && hits[0] == item.get() && cy > 0 && cy < 640) free.push_back(item);
        }
        if (free.size() >= 2) {
          f.h.audio().clear();
          auto& touch = f.h.engine->touch();
          auto centre = [](const app::CelebrationItemPtr& it) {
            engine::Bounds b = it->contentBounds();
            return std::pair{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
          };
          auto [ax, ay] = centre(free[0]);
          auto [bx, by] = centre(free[1]);
          // Different touch ids keep the two presses apart. Both fingers are down before either
          // lifts, which needs the multitouch that the celebration turned on.
          touch.inject(engine::TouchEvent::Began, ax, ay, 1);
          touch.inject(engine::TouchEvent::Began, bx, by, 2);
          touch.inject(engine::TouchEvent::Ended, ax, ay, 1);
          touch.inject(engine::TouchEvent::Ended, bx, by, 2);
          EXPECT_TRUE(free[0]->popped && free[1]->popped);
          // A popped item stops listening: a second touch plays no second pop.
          engine::TouchEvent again;
          // The event goes straight to the item, bypassing the hit test, so the false result comes
          // from the item itself.
          again.phase = engine::TouchEvent::Ended;
          EXPECT_FALSE(free[0]->dispatchTouch(again));
          size_t pops = 0;
          for (const auto& p : f.h.audio().plays())
            pops += p.channel == SoundController::kSfx && p.name == "assets/sounds/effect/pop_effect_2.mp3";
          EXPECT_EQ(pops, 2u);
          f.h.advance(500);
          EXPECT_NEAR(free[0]->xScale, 2, 1e-4);
          EXPECT_FLOAT_EQ(free[0]->alpha, 0);
          popped = true;
        }
      }
      c->invalidate();
      c->removeSelf();
    }
    EXPECT_TRUE(popped);
    // The last column depends on the content width: 1300 above a width of 1200, otherwise 1100.
    if (wide)
      EXPECT_EQ(rightmost, 1300);
    else
      EXPECT_EQ(rightmost, 1100);
  }
}

TEST(Celebration, RemovingItsGroupMidAnimationEndsAllItsWork) {
  for (engine::Ms at : {0, 450, 3000}) {
    SCOPED_TRACE(at);
    Fixture f;
    engine::Runtime& rt = f.h.engine->runtime();
    auto c = f.start();
    f.h.advance(at);
    EXPECT_GT(rt.liveCountsUnder(*c).total(), 0u);
    // This plain pointer is read again after the removal. The celebration, which the test still
    // holds, keeps its effect, as the last check confirms; invalidate, by contrast, leaves
    // effect() null.
    const app::CelebrationEffect* effect = c->effect();
    EXPECT_EQ(effect != nullptr, at >= 400);
    if (effect) {
      EXPECT_GT(effect->tasks().live(), 0u);
    }
    c->removeSelf();
    EXPECT_EQ(c->tasks().live(), 0u);
    if (effect) {
      EXPECT_EQ(effect->tasks().live(), 0u);
    }
    EXPECT_EQ(rt.liveCountsUnder(*c), engine::LiveCounts{});
    f.h.advance(10000);
    EXPECT_EQ(f.continued, 0);
    EXPECT_EQ(c->effect(), effect);  // no effect was started after the removal
  }
}
