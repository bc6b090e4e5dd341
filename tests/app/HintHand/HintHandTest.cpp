// The hint hand on the virtual clock: the three plays' timeline, stopping it in each phase, the
// degenerate points, a spent hand, and an activity screen holding one hint at a time and
// withdrawing it when it hides; the developer routine that shows one by itself.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/game/GameController.hpp"
#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/HintHand/HintHand.hpp"
#include "app/utilities/test.hpp"
#include "engine/headless/Driver.hpp"
#include "support/AppHarness.hpp"
#include "support/WidgetBench.hpp"

using app::HintHand;
using app::HintPoints;

namespace {

constexpr engine::Ms kFrame = 34;  // a stage ends on the first frame after its time

struct Bench {
  testsupport::WidgetBench b;
  std::shared_ptr<HintHand> hand = HintHand::init(b.ctx);
  engine::Ms t0 = b.rt.now();
  // Steps the clock a millisecond at a time until cond holds; the time it took, or -1.
  engine::Ms until(const std::function<bool()>& cond, engine::Ms max = 5000) {
    const engine::Ms from = b.rt.now();
    while (!cond()) {
      if (b.rt.now() - from > max) return -1;
      b.rt.advance(1);
    }
    return b.rt.now() - from;
  }
  bool ringShows() const { return hand->circle() != nullptr; }
  engine::DisplayObject* ringOnStage() { return engine::findShownById(b.stage, HintHand::kRingId); }
};

const HintPoints kFromBelowRight{.startX = 400, .startY = 300, .endX = 300, .endY = 200};

}  // namespace

TEST(HintHand, StandsOnTheStageHiddenUntilStarted) {
  Bench t;
  EXPECT_EQ(t.hand->parent(), &t.b.stage);
  EXPECT_EQ(t.hand->id, "hint_hand");
  EXPECT_FLOAT_EQ(t.hand->alpha, 0);
  t.hand->stop();  // on a hand never started: nothing changes
  t.b.rt.advance(5000);
  EXPECT_FLOAT_EQ(t.hand->alpha, 0);
  EXPECT_EQ(t.hand->playCount(), 0);
  EXPECT_EQ(t.b.rt.liveCountsUnder(t.b.stage).total(), 0u);
}

TEST(HintHand, GlidesPressesAndRingsThreeTimesThenStaysSpent) {
  Bench t;
  EXPECT_EQ(HintHand::glideMs(std::hypot(100.0, 100.0)), 943);
  t.hand->start(kFromBelowRight);
  EXPECT_FLOAT_EQ(t.hand->x, 400);
  EXPECT_FLOAT_EQ(t.hand->alpha, 1);
  for (int play = 1; play <= 3; ++play) {
    SCOPED_TRACE(play);
    // The glide: straight and at constant speed, 943 ms for 100 right and 100 below.
    t.b.rt.advance(471);
    EXPECT_NEAR(t.hand->x, 350, 4);
    EXPECT_NEAR(t.hand->y, 250, 4);
    engine::Ms glide = 471 + t.until([&] { return t.hand->handTransition() == nullptr; });
    EXPECT_NEAR(glide, 943, kFrame);
    EXPECT_FLOAT_EQ(t.hand->x, 300);
    EXPECT_FLOAT_EQ(t.hand->y, 200);
    // The press: 200 ms to scale 0.8, then the ring at the target and the hand's fade.
    EXPECT_NEAR(t.until([&] { return t.ringShows(); }), 200, kFrame);
    EXPECT_FLOAT_EQ(t.hand->xScale, 0.8f);
    auto* ring = t.ringOnStage();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->parent(), &t.b.stage);
    EXPECT_FLOAT_EQ(ring->x, 300);
    EXPECT_FLOAT_EQ(ring->y, 200);
    EXPECT_NEAR(ring->xScale, 0.1f, 0.1f);
    EXPECT_EQ(t.hand->playCount(), play - 1);
    // The ring grows for 400 ms (the hand fades in the first 200); then the count rises.
    EXPECT_NEAR(t.until([&] { return !t.ringShows(); }), 400, kFrame);
    EXPECT_EQ(t.hand->playCount(), play);
    EXPECT_FLOAT_EQ(t.hand->alpha, 0);
    EXPECT_EQ(t.ringOnStage(), nullptr);
    if (play < 3) {
      // 1000 ms later the next glide starts from the start point.
      EXPECT_TRUE(t.hand->repeatPending());
      EXPECT_EQ(t.until([&] { return t.hand->alpha == 1; }), 1000);
      EXPECT_FLOAT_EQ(t.hand->x, 400);
      EXPECT_FLOAT_EQ(t.hand->xScale, 1);
    }
  }
  EXPECT_FALSE(t.hand->repeatPending());
  t.b.rt.advance(10000);
  EXPECT_EQ(t.hand->playCount(), 3);
  EXPECT_FLOAT_EQ(t.hand->alpha, 0);
  EXPECT_FLOAT_EQ(t.hand->x, 300);  // invisible on the target until its owner removes it
  EXPECT_EQ(t.b.rt.liveCountsUnder(t.b.stage).total(), 0u);

  // A spent hand started again plays exactly once.
  t.hand->start();
  EXPECT_GT(t.until([&] { return t.ringShows(); }), 0);
  EXPECT_GT(t.until([&] { return !t.ringShows(); }), 0);
  EXPECT_EQ(t.hand->playCount(), 4);
  EXPECT_FALSE(t.hand->repeatPending());
  t.b.rt.advance(5000);
  EXPECT_EQ(t.hand->playCount(), 4);
  EXPECT_FLOAT_EQ(t.hand->alpha, 0);
}

TEST(HintHand, StopEndsThePlayInEachPhase) {
  struct Case {
    const char* phase;
    std::function<bool(Bench&)> reached;
    int countAfter;
  };
  const Case cases[] = {
      {"gliding", [](Bench& t) { return t.hand->handTransition() != nullptr; }, 0},
      {"pressing", [](Bench& t) { return t.hand->xScale < 1 && !t.ringShows(); }, 0},
      // The ring disappears at once and the count does not rise.
      {"ring growing", [](Bench& t) { return t.ringShows(); }, 0},
      // In the pause between plays: no further play starts.
      {"pause", [](Bench& t) { return t.hand->repeatPending(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    Bench t;
    t.hand->start(kFromBelowRight);
    ASSERT_GE(t.until([&] { return c.reached(t); }), 0);
    t.hand->stop();
    EXPECT_FALSE(t.ringShows());
    EXPECT_EQ(t.ringOnStage(), nullptr);
    EXPECT_EQ(t.hand->handTransition(), nullptr);
    EXPECT_EQ(t.hand->hideHandTransition(), nullptr);
    EXPECT_EQ(t.hand->focusedCircleTransition(), nullptr);
    EXPECT_FALSE(t.hand->repeatPending());
    const float x = t.hand->x, alpha = t.hand->alpha;
    t.b.rt.advance(10000);
    EXPECT_EQ(t.hand->playCount(), c.countAfter);
    EXPECT_FLOAT_EQ(t.hand->x, x);  // left where it was
    EXPECT_FLOAT_EQ(t.hand->alpha, alpha);
    EXPECT_EQ(t.hand->parent(), &t.b.stage);  // stop leaves the hand; its owner removes it
    EXPECT_EQ(t.b.rt.liveCountsUnder(t.b.stage).total(), 0u);
    t.hand->withdraw();
    EXPECT_TRUE(t.hand->removed());
  }
}

TEST(HintHand, DegeneratePointsPressAtOnce) {
  struct Case {
    const char* name;
    HintPoints points;
    float x, y;
  };
  const Case cases[] = {
      {"start equal to end", {.startX = 250, .startY = 120, .endX = 250, .endY = 120}, 250, 120},
      {"no points: the content origin", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench t;
    t.hand->start(c.points);
    EXPECT_EQ(t.hand->handTransition(), nullptr);  // no glide
    EXPECT_NE(t.hand->hideHandTransition(), nullptr);
    EXPECT_NEAR(t.until([&] { return t.ringShows(); }), 200, kFrame);
    EXPECT_FLOAT_EQ(t.hand->x, c.x);
    EXPECT_FLOAT_EQ(t.hand->y, c.y);
    EXPECT_FLOAT_EQ(t.hand->circle()->x, c.x);
    EXPECT_FLOAT_EQ(t.hand->circle()->y, c.y);
  }
}

TEST(HintHand, ARemovedHandLeavesItsRingToFinishAndNothingRunning) {
  Bench t;
  t.hand->start(kFromBelowRight);
  ASSERT_GE(t.until([&] { return t.ringShows(); }), 0);
  t.hand->removeSelf();  // without stop: the ring is the top level's and grows to its end
  EXPECT_NE(t.ringOnStage(), nullptr);
  t.b.rt.advance(500);
  EXPECT_EQ(t.ringOnStage(), nullptr);
  t.b.rt.advance(5000);
  EXPECT_EQ(t.b.rt.liveCountsUnder(t.b.stage).total(), 0u);
  EXPECT_EQ(t.hand->playCount(), 1);  // no further play from a removed hand
}

namespace {

// A screen that shows hints the way an activity does.
class HintingActivity : public app::ActivityScene {
 public:
  explicit HintingActivity(app::Services& s) : ActivityScene(s, {}) {}
  void buildContent(const engine::SceneOptions&) override {}
  using ActivityScene::clearHintHand;
  using ActivityScene::hintHand;
  using ActivityScene::showHintHand;
};

constexpr const char* kScene = "scene.SpellingPlayActivity";

struct Screen {
  Screen() : h(options()) {
    h.scenes().registerScene(kScene, [this] { return std::make_unique<HintingActivity>(h.s()); });
    h.toMenu();
    h.quietMenu();
    timers = h.engine->runtime().liveTimerCount();
    transitions = h.engine->runtime().liveTransitionCount();
    h.s().GameController->openFromMenu(1, 1);
    h.advance(600);
  }
  static apptest::HarnessOptions options() {
    apptest::HarnessOptions o;
    o.catalogue = apptest::catalogue({{"abc_game", {"abc_spelling_game"}}}, 2);
    return o;
  }
  HintingActivity* activity() { return dynamic_cast<HintingActivity*>(h.scenes().getScene(kScene)); }
  int handsOnStage() {
    int n = 0;
    for (auto& c : h.engine->stage().children()) n += c->id == HintHand::kId;
    return n;
  }
  apptest::Harness h;
  size_t timers = 0, transitions = 0;
};

}  // namespace

TEST(HintHand, AScreenHoldsOneHintAtATimeAndWithdrawsItWhenItHides) {
  Screen s;
  HintingActivity* a = s.activity();
  ASSERT_NE(a, nullptr);
  auto first = a->showHintHand({.startX = 600, .startY = 400, .endX = 500, .endY = 300});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), &s.h.engine->stage());  // above the screen, in content coordinates
  s.h.advance(1300);
  ASSERT_NE(first->circle(), nullptr);
  // A new hint withdraws the one before, ring and all.
  auto second = a->showHintHand({.startX = 100, .startY = 100, .endX = 200, .endY = 200});
  EXPECT_TRUE(first->removed());
  EXPECT_EQ(first->circle(), nullptr);
  EXPECT_EQ(s.handsOnStage(), 1);
  EXPECT_EQ(a->hintHand(), second);
  a->clearHintHand();
  EXPECT_TRUE(second->removed());
  EXPECT_EQ(a->hintHand(), nullptr);

  auto third = a->showHintHand({.startX = 600, .startY = 400, .endX = 500, .endY = 300});
  s.h.advance(1300);
  ASSERT_NE(engine::findShownById(s.h.engine->stage(), HintHand::kRingId), nullptr);
  ASSERT_TRUE(s.h.tapAndSettle("home"));
  EXPECT_TRUE(third->removed());
  EXPECT_EQ(engine::findShownById(s.h.engine->stage(), HintHand::kRingId), nullptr);
  EXPECT_EQ(s.handsOnStage(), 0);
  s.h.quietMenu();
  EXPECT_EQ(s.h.engine->runtime().liveTimerCount(), s.timers);
  EXPECT_EQ(s.h.engine->runtime().liveTransitionCount(), s.transitions);
}

TEST(HintHand, TheDeveloperRoutineGlidesToTheCentreTwoSecondsLater) {
  apptest::Harness h;
  app::DeveloperModule dev(*h.engine);
  ASSERT_EQ(dev.run("hintHand"), "");
  const auto& hand = dev.hand();
  ASSERT_NE(hand, nullptr);
  const float w = h.engine->contentWidth() / 2, hh = h.engine->contentHeight() / 2;
  h.advance(1990);
  EXPECT_FLOAT_EQ(hand->alpha, 0);
  h.advance(20);
  EXPECT_FLOAT_EQ(hand->alpha, 1);
  EXPECT_FLOAT_EQ(hand->points().startX, w + 100);
  EXPECT_FLOAT_EQ(hand->points().startY, hh + 100);
  EXPECT_FLOAT_EQ(hand->points().endX, w);
  EXPECT_FLOAT_EQ(hand->points().endY, hh);
  h.advance(3 * 2600);
  EXPECT_EQ(hand->playCount(), 3);
}
