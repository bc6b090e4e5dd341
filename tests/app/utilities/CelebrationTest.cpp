// The celebration's timeline on the virtual clock: overlay at once, an effect at 400 ms, the
// cheer at 900 ms, the continuation once at 7400 ms, and nothing after invalidate.

#include <gtest/gtest.h>

#include "app/utilities/Congratulations.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "support/AppHarness.hpp"
#include "support/MissingAssets.hpp"

using app::Congratulations;
using app::SoundController;
using apptest::Harness;

namespace {
struct Fixture {
  explicit Fixture(apptest::HarnessOptions o = {}) : h(std::move(o)) {
    h.toMenu();
    h.audio().clear();
    group = engine::make<engine::Group>(&h.engine->stage());
  }
  bool multitouch() { return h.engine->touch().multitouch(); }
  size_t cheers() {
    size_t n = 0;
    for (const auto& p : h.audio().plays()) n += p.channel == SoundController::kYay;
    return n;
  }
  std::shared_ptr<Congratulations> start() {
    return Congratulations::start(h.s(), group, [this] { ++continued; });
  }
  Harness h;
  std::shared_ptr<engine::Group> group;
  int continued = 0;
};
}  // namespace

TEST(Celebration, RunsItsTimelineAndContinuesOnceAt7400) {
  Fixture f;
  testsupport::NoMissingAssets assets(f.h.files());
  auto c = f.start();
  EXPECT_TRUE(f.multitouch());
  ASSERT_EQ(f.group->numChildren(), 1u);
  auto overlay = f.group->child(0);
  EXPECT_EQ(overlay, c->overlay());
  const app::Geometry& geo = f.h.s().geometry;
  EXPECT_FLOAT_EQ(overlay->width(), geo._W + 100);
  EXPECT_FLOAT_EQ(overlay->height(), geo._H);

  // The overlay takes the touches meant for anything beneath.
  auto beneath = std::make_shared<engine::Rect>(4000, 4000);
  int reached = 0;
  beneath->addTouchListener([&](const engine::TouchEvent&) { return ++reached, true; });
  f.h.engine->stage().insert(f.h.engine->stage().indexOf(f.group.get()), beneath);
  f.h.engine->touch().tap(geo._w, geo._h);
  EXPECT_EQ(reached, 0);
  beneath->removeSelf();
  f.h.advance(399);
  EXPECT_EQ(f.group->numChildren(), 1u);
  f.h.advance(1);
  ASSERT_NE(c->effect(), nullptr);
  size_t items = c->kind() == Congratulations::Kind::Confetti ? 140 : 20;
  EXPECT_EQ(f.group->numChildren(), items + 1);
  f.h.engine->render();
  f.h.advance(499);
  EXPECT_EQ(f.cheers(), 0u);
  f.h.advance(1);
  EXPECT_EQ(f.cheers(), 1u);
  EXPECT_TRUE(f.h.audio().isPlaying(SoundController::kYay));

  f.h.advance(7400 - 900 - 1);
  EXPECT_EQ(f.continued, 0);
  f.h.advance(1);
  EXPECT_EQ(f.continued, 1);
  EXPECT_EQ(f.group->numChildren(), 0u);  // the group stays, empty
  EXPECT_TRUE(c->ended());
  EXPECT_FALSE(f.multitouch());
  EXPECT_FALSE(f.h.audio().isPlaying(SoundController::kYay));
  f.h.advance(10000);
  EXPECT_EQ(f.continued, 1);
}

TEST(Celebration, InvalidateEndsItAtAnyMomentAndTheContinuationNeverRuns) {
  for (engine::Ms at : {0, 200, 3000, 7399}) {
    SCOPED_TRACE(at);
    Fixture f;
    auto c = f.start();
    f.h.advance(at);
    c->invalidate();
    EXPECT_EQ(f.group->numChildren(), 0u);
    EXPECT_FALSE(f.multitouch());
    EXPECT_FALSE(f.h.audio().isPlaying(SoundController::kYay));
    EXPECT_EQ(f.cheers(), at >= 900 ? 1u : 0u);
    f.h.advance(10000);
    EXPECT_EQ(f.continued, 0);
    EXPECT_EQ(f.group->numChildren(), 0u);
    EXPECT_EQ(f.cheers(), at >= 900 ? 1u : 0u);
    // A second call, later, changes nothing (not even another celebration's multitouch).
    f.h.engine->touch().setMultitouch(true);
    c->invalidate();
    EXPECT_TRUE(f.multitouch());
  }
}

TEST(Celebration, TheContinuationMayEndItAndDropItsHandle) {
  Fixture f;
  std::shared_ptr<Congratulations> held;
  int calls = 0;
  held = Congratulations::start(f.h.s(), f.group, [&] {
    ++calls;
    held->invalidate();  // as a scene that leaves does on hide
    held.reset();
  });
  f.h.advance(7400);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(f.group->numChildren(), 0u);
  EXPECT_FALSE(f.multitouch());

  // Dropping the handle ends a celebration too: nothing of it stays behind.
  { auto dropped = f.start(); }
  EXPECT_EQ(f.group->numChildren(), 0u);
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
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      f.h.s().utility->seed(seed);
      auto c = f.start();
      f.h.advance(400);
      for (const auto& item : c->effect()->items()) {
        rightmost = std::max(rightmost, item->x.get());
        EXPECT_EQ(static_cast<int>(item->x) % 50, 0);
      }
      if (c->kind() != Congratulations::Kind::Confetti && !popped) {
        // Two fingers at once on two items, each the topmost at its centre.
        std::vector<app::CelebrationItemPtr> free;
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
          touch.inject(engine::TouchEvent::Began, ax, ay, 1);
          touch.inject(engine::TouchEvent::Began, bx, by, 2);
          touch.inject(engine::TouchEvent::Ended, ax, ay, 1);
          touch.inject(engine::TouchEvent::Ended, bx, by, 2);
          EXPECT_TRUE(free[0]->popped && free[1]->popped);
          // A popped item stops listening: a second touch plays no second pop.
          engine::TouchEvent again;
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
    }
    EXPECT_TRUE(popped);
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
    EXPECT_GT(rt.liveCountsUnder(*f.group).total(), 0u);
    const app::CelebrationEffect* effect = c->effect();
    EXPECT_EQ(effect != nullptr, at >= 400);
    f.group->removeSelf();
    EXPECT_EQ(c->tasks().live(), 0u);
    if (effect) {
      EXPECT_EQ(effect->tasks().live(), 0u);
    }
    EXPECT_EQ(rt.liveCountsUnder(*f.group), engine::LiveCounts{});
    f.h.advance(10000);
    EXPECT_EQ(f.continued, 0);
    EXPECT_EQ(c->effect(), effect);  // no effect was started after the removal
  }
}
