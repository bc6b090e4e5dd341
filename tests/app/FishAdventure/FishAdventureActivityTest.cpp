// Fish into baskets, in the real app on the virtual clock: every level played from the menu
// thumbnail by dragging fish by id, the invariants of a round's colours over many seeds, the
// first round's gates, a mirrored fish staying mirrored, and a stop at any moment leaving
// nothing to fire, sound or report.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/Colors/FishAdventureActivity.hpp"
#include "app/sceneWidgets/FishAdventure/FishMatchController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/headless/Driver.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"

using app::FishMatchController;

namespace {

constexpr const char* kScene = "scene.Colors.FishAdventureActivity";

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5) : ActivityFixture("colours_game", {"colour_fish_matching_game"}, levels) {}
  FishMatchController* open() {
    auto* s = openScene<app::FishAdventureActivity>("colour_fish_matching_game", kScene);
    return s ? s->fish() : nullptr;
  }
  // Advances until the gate opens; false after maxMs.
  bool untilOpen(FishMatchController* c, engine::Ms maxMs = 20000) {
    for (engine::Ms t = 0; t < maxMs; t += 10) {
      if (c->touchOpen()) return true;
      h.advance(10);
    }
    return c->touchOpen();
  }
  // Drags the topmost fish still swimming into its basket, as the scripts do, and waits for the
  // reward to end (the gate open again, or for the round's last fish the report).
  bool placeOne(FishMatchController* c) {
    const int reported = c->roundsReported();
    size_t placed = 0;
    for (auto& f : c->fishes()) placed += f->isCompleted;
    if (!run("dragid fish_(\\w+)_\\d+ basket_$1 200").empty()) return false;
    size_t now = 0;
    for (auto& f : c->fishes()) now += f->isCompleted;
    if (now != placed + 1) return false;
    for (engine::Ms t = 0; t < 4000; t += 10) {
      if (c->touchOpen() || c->roundsReported() > reported) return true;
      h.advance(10);
    }
    return false;
  }
  std::vector<std::string> plays() {
    std::vector<std::string> out;
    for (auto& p : h.audio().plays()) out.push_back(p.name);
    return out;
  }
};

}  // namespace

TEST(FishAdventure, PlaysEveryLevelFromTheThumbnailAndReturnsToTheMenu) {
  for (int levels : {1, 3}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Fixture f(levels);
    FishMatchController* c = f.open();
    ASSERT_NE(c, nullptr);
    for (int round = 1; round <= levels; ++round) {
      ASSERT_TRUE(f.untilOpen(c)) << "round " << round;
      const size_t n = c->fishes().size();
      EXPECT_GE(n, 5u);
      EXPECT_LE(n, 8u);
      for (size_t k = 0; k < n; ++k) ASSERT_TRUE(f.placeOne(c)) << "fish " << k;
      EXPECT_EQ(c->roundsReported(), round);
    }
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu"));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
    auto p = f.plays();
    EXPECT_EQ(std::count(p.begin(), p.end(), "assets/sounds/instructions/help_fish_to_move_into_basket.mp3"),
              1);
  }
}

TEST(FishAdventure, EveryRoundHasThreeColoursAndNoBasketLeftEmpty) {
  Fixture f(1);
  FishMatchController* c = f.open();
  ASSERT_NE(c, nullptr);
  std::map<std::vector<int>, int> shapes;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    f.h.s().utility->seed(seed);
    c->generateFishes();
    std::map<std::string, int> count;
    for (auto& fish : c->fishes()) ++count[fish->tag()];
    ASSERT_EQ(c->baskets().size(), 3u);
    std::vector<int> perBasket;
    for (auto& b : c->baskets()) perBasket.push_back(count[b->tag()]);
    ASSERT_EQ(count.size(), 3u) << "seed " << seed;  // every fish is of a basket's colour
    ++shapes[perBasket];
  }
  // Left to right: 2/2/1, 2/2/2, 3/2/2 or 3/3/2, and each of them happens.
  const std::map<std::vector<int>, int> seen = shapes;
  for (auto& [k, v] : seen) {
    (void)v;
    EXPECT_TRUE(k == (std::vector<int>{2, 2, 1}) || k == (std::vector<int>{2, 2, 2}) ||
                k == (std::vector<int>{3, 2, 2}) || k == (std::vector<int>{3, 3, 2}));
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST(FishAdventure, TheFirstRoundOpensThreeSecondsAfterTheBasketsAndIgnoresEarlierTouches) {
  Fixture f(2);
  FishMatchController* c = f.open();
  ASSERT_NE(c, nullptr);
  // Touches during the entry do nothing.
  f.h.advance(2300);
  ASSERT_FALSE(c->fishes().empty());
  EXPECT_EQ(f.run("dragid fish_(\\w+)_\\d+ basket_$1 60"), "");
  for (auto& fish : c->fishes()) EXPECT_FALSE(fish->isCompleted);
  // The how-to instruction starts when the third basket has grown; the gate opens 3000 ms later.
  const std::string howTo = "assets/sounds/instructions/help_fish_to_move_into_basket.mp3";
  engine::Ms waited = 0;
  auto spoken = [&] {
    auto p = f.plays();
    return std::find(p.begin(), p.end(), howTo) != p.end();
  };
  for (; !spoken() && waited < 20000; waited += 10) f.h.advance(10);
  ASSERT_LT(waited, 20000);
  EXPECT_FALSE(c->touchOpen());
  f.h.advance(2960);
  EXPECT_FALSE(c->touchOpen());
  f.h.advance(80);
  EXPECT_TRUE(c->touchOpen());
}

TEST(FishAdventure, AFishSwimmingLeftStaysMirroredWhenLiftedAndPlaced) {
  Fixture f(2);
  FishMatchController* c = f.open();
  ASSERT_TRUE(f.untilOpen(c));
  std::shared_ptr<app::Fish> left;
  for (int tries = 0; tries < 200 && !left; ++tries) {
    for (auto& fish : c->fishes())
      if (fish->xScale < 0) left = fish;
    if (!left) f.h.advance(100);
  }
  ASSERT_NE(left, nullptr);
  engine::Point at = testsupport::centre(*left->picture());
  f.h.engine->touch().inject(engine::TouchEvent::Began, at.x, at.y);
  EXPECT_FLOAT_EQ(left->xScale, -1.2f);
  EXPECT_FLOAT_EQ(left->yScale, 1.2f);
  engine::Point b = f.h.centreOf("basket_" + left->tag());
  f.h.engine->touch().inject(engine::TouchEvent::Moved, b.x, b.y);
  f.h.engine->touch().inject(engine::TouchEvent::Ended, b.x, b.y);
  EXPECT_TRUE(left->isCompleted);
  EXPECT_FLOAT_EQ(left->xScale, -1.0f);
  f.h.advance(1000);
  EXPECT_FLOAT_EQ(left->xScale, -1.0f);  // still mirrored as it sinks
}

TEST(FishAdventure, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  // Moments from the thumbnail's tap, and how many fish are placed before each: the intro, the
  // fish and baskets coming in, the instruction, play, a fish rising, sinking and bubbling, the
  // baskets fading, and the next round's entry.
  struct Moment {
    int placed;
    engine::Ms after;  // ms after the last placement (or after the tap when none)
  };
  const Moment moments[] = {{0, 0},    {0, 800},  {0, 1700}, {0, 2500}, {0, 3800},
                            {0, 5200}, {0, 7000}, {0, 9500}, {1, 100},  {1, 600},
                            {1, 1100}, {1, 1500}, {-1, 50},  {-1, 150}, {-1, 900}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << "placed " << m.placed << ", then " << m.after << " ms");
    Fixture f(3);
    FishMatchController* c = f.open();
    ASSERT_NE(c, nullptr);
    if (m.placed != 0) {
      ASSERT_TRUE(f.untilOpen(c));
      const size_t n = m.placed < 0 ? c->fishes().size() : static_cast<size_t>(m.placed);
      for (size_t k = 0; k + 1 < n; ++k) ASSERT_TRUE(f.placeOne(c));
      // The last one without waiting for its reward.
      for (auto& fish : c->fishes())
        if (!fish->isCompleted) {
          ASSERT_EQ(f.run("dragid " + fish->id + " basket_" + fish->tag() + " 60"), "");
          break;
        }
      if (m.placed < 0) f.h.advance(1700 + 1400);  // the bubbles have ended: the baskets fade
    }
    f.h.advance(m.after);
    f.stopAndExpectSilence(*c);
    EXPECT_EQ(f.h.scene(), kScene);
  }
}
