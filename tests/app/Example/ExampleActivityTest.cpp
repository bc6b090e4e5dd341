// The worked example's tests: the activity opened from the menu as a child would, a round won
// and the next built in place, the last level leaving for the menu, and home leaving nothing of
// the scene behind (the frame's own tests cover a celebration cut short). A feature's tests drive its screen
// the same way: by ids, on the virtual clock.

#include <gtest/gtest.h>

#include "ExampleActivity.hpp"
#include "ExampleRecord.hpp"
#include "app/game/GamesList.hpp"
#include "support/AppHarness.hpp"

using app::example::ExampleActivity;
using apptest::Harness;

namespace {

constexpr engine::Ms kCelebrationMs = 7400;

struct Fixture {
  Fixture() : h(options()) {
    // What App::registerScenes does for every record of the list.
    for (const app::ActivityRecord& r : app::example::exampleRecords())
      h.scenes().registerScene(r.scene, [this, make = r.makeScene] { return make(h.s()); });
    h.toMenu();
  }
  static apptest::HarnessOptions options() {
    apptest::HarnessOptions o;
    o.catalogue = apptest::catalogue({{"shapes_game", {"shape_swap_game"}}}, 2);
    return o;
  }
  ExampleActivity* activity() {
    return dynamic_cast<ExampleActivity*>(h.scenes().getScene("scene.Shapes.ShapeSwapActivity"));
  }
  int level() { return h.s().GAMESLIST->getGameById("shape_swap_game")->getCurrentLevel(); }
  Harness h;
};

}  // namespace

TEST(ExampleActivity, WinsEachLevelFromTheMenuAndLeavesAfterTheLast) {
  Fixture f;
  ASSERT_TRUE(f.h.tapAndSettle("shape_swap_game"));
  ExampleActivity* a = f.activity();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->roundsBuilt(), 1);

  ASSERT_TRUE(f.h.tap(ExampleActivity::kStar));
  f.h.advance(kCelebrationMs);
  EXPECT_EQ(a->roundsBuilt(), 2);  // level 2's round, built in place
  EXPECT_EQ(f.level(), 2);
  EXPECT_EQ(f.h.scene(), "scene.Shapes.ShapeSwapActivity");

  ASSERT_TRUE(f.h.tap(ExampleActivity::kStar));
  f.h.advance(kCelebrationMs + 600);
  EXPECT_EQ(f.h.scene(), "scene.MainScrollMenu");  // after the last level
  EXPECT_EQ(f.activity(), nullptr);                // removed once hidden
}

TEST(ExampleActivity, HomeLeavesForTheMenuWithNothingLeftRunning) {
  Fixture f;
  engine::Runtime& rt = f.h.engine->runtime();
  f.h.quietMenu();
  const size_t timers = rt.liveTimerCount(), transitions = rt.liveTransitionCount();
  ASSERT_TRUE(f.h.tapAndSettle("shape_swap_game"));
  ASSERT_NE(f.activity(), nullptr);
  ASSERT_TRUE(f.h.tapAndSettle("home"));
  EXPECT_EQ(f.h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(f.activity(), nullptr);
  f.h.quietMenu();
  EXPECT_EQ(rt.liveTimerCount(), timers);
  EXPECT_EQ(rt.liveTransitionCount(), transitions);
  EXPECT_EQ(f.level(), 1);
}
