// Reward effects, the spinner and the sprite-sheet module, on the virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/assets/loading_anim.hpp"
#include "app/utilities/BubbleConfetti.hpp"
#include "app/utilities/CirclesCirculerAnimation.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/ParticleSpark.hpp"
#include "app/utilities/Spinner.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/input/Touch.hpp"
#include "support/WidgetBench.hpp"

using namespace app;
using engine::TouchEvent;

namespace {
struct Fixture : testsupport::WidgetBench {
  // A fixed seed makes the random sizes, delays and end points repeat from run to run.
  Fixture() { utility.seed(7); }
  // Frame listeners are not part of this check, so tests of effects driven by frames count them
  // separately.
  bool idle() const { return rt.liveTimerCount() == 0 && rt.liveTransitionCount() == 0; }
};

// Landing time counted from the start of the burst: a delay of 300 and a flight of 1000 land at
// 1300 ms.
engine::Ms flightEnd(const ConfettiParticle& p) {
  return p.delay + p.time;
}
}  // namespace

TEST(ConfettiParticles, OnCompleteComesOnceWhenTheParticleMadeLastLands) {
  Fixture f;
  // Several bursts, so that at least one lands its last particle while others still fly.
  bool landedBeforeOthers = false;
  // One burst may happen to land its last-made particle at the very end, so the condition is
  // collected over five rounds and asserted once after them.
  for (int round = 0; round < 5; ++round) {
    auto group = ConfettiParticlesModule(f.ctx).init();
    f.stage.insert(group);
    int done = 0;
    const auto& ps = group->start({.x = 300,
                                   .y = 400,
                                   .xDistance = 40,
                                   .yDistance = 100,
                                   .direction = BurstDirection::Upward,
                                   .confettiType = ConfettiType::Stars,
                                   .numberOfCofettiRequired = 12,
                                   .onComplete = [&] { ++done; }});
    ASSERT_EQ(ps.size(), 12u);
    // Completion hangs on the particle made last, not on the one that lands last. The two are
    // followed separately as `last` and `latest`.
    const ConfettiParticle& last = *ps.back();
    engine::Ms latest = 0;
    for (const auto& p : ps) latest = std::max(latest, flightEnd(*p));
    for (const auto& p : ps) {
      EXPECT_FLOAT_EQ(p->alpha, 0);  // invisible until its flight starts
      EXPECT_FLOAT_EQ(p->xScale, 0.3f);
      EXPECT_EQ(p->name(), "assets/congratulations/stars/star.png");
      EXPECT_GE(p->width(), 15);
      EXPECT_LE(p->width(), 30);
      EXPECT_LE(p->delay, 800);
      EXPECT_GE(p->time, 800);
      EXPECT_LE(p->time, 1400);
      // The start lies at 400 + 400 / 4 = 500.
      EXPECT_NEAR(p->y, 500, 0.01);  // a quarter of y below the point
      EXPECT_LE(p->endY, 400 - 1);
      // The end heights lie between 250 and 399, so the particles rise past the given point before
      // they stop.
      EXPECT_GE(p->endY, 400 - 150);
    }
    engine::Ms t0 = f.rt.now();
    // The clock is checked 40 ms before and 40 ms after the landing, which leaves room for whole
    // frames. With a landing at 1300 ms the checks come at 1260 and 1340.
    f.rt.advance(flightEnd(last) - 40);
    EXPECT_EQ(done, 0);
    f.rt.advance(80);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(last.alpha, 0);  // hidden once it has landed
    // The time passed is compared with the latest landing of the burst; if it is smaller,
    // completion came while another particle was still under way.
    if (f.rt.now() - t0 < latest) landedBeforeOthers = true;
    // The longest possible flight ends at 800 + 1400 = 2200 ms, so after 2500 more the burst is
    // over and a second completion would have shown.
    f.rt.advance(2500);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(f.idle());
    group->removeSelf();
  }
  EXPECT_TRUE(landedBeforeOthers);
}

TEST(ConfettiParticles, DirectionsPlaceTheirStartAndEndPoints) {
  Fixture f;
  auto group = ConfettiParticlesModule(f.ctx).init();
  const auto& circular = group->start({.x = 200,
                                       .y = 100,
                                       .xDistance = 80,
                                       .yDistance = 80,
                                       .direction = BurstDirection::Circular,
                                       .numberOfCofettiRequired = 20,
                                       .onComplete = {}});
  for (const auto& p : circular) {
    // A circular burst ends on a ring around the given point: with both distances 80, the end
    // points lie 80 away whatever their angle.
    EXPECT_NEAR(std::hypot(p->endX - 200, p->endY - 100), 80, 0.01);
    EXPECT_GE(p->endRotation, 100);
    EXPECT_LE(p->endRotation, 200);
    EXPECT_TRUE(p->name().starts_with("assets/congratulations/confetti_images/"));
  }
  group->stop();
  auto ltr = ConfettiParticlesModule(f.ctx).init();
  for (const auto& p : ltr->start({.x = 50,
                       .y = 100,
                       .direction = BurstDirection::LeftToRight,
                       .confettiType = ConfettiType::Fruits,
                       .numberOfCofettiRequired = 20,
                       .onComplete = {}})) {
    EXPECT_FLOAT_EQ(p->x, 50);
    // From the point (50, 100) a particle starts 10 to 20 lower and ends 150 to 300 further right.
    // The extra 0.5 on the vertical limit allows for rounding.
    EXPECT_GE(p->y, 110);
    EXPECT_LE(p->y, 120);
    EXPECT_GE(p->endX, 200);
    EXPECT_LE(p->endX, 350);
    EXPECT_LE(std::abs(p->endY - p->y), 80.5f);
    EXPECT_LE(p->delay, 2000);
  }
  auto still = ConfettiParticlesModule(f.ctx).init();
  for (const auto& p : still->start({.x = 5,
                       .y = 6,
                       .confettiType = ConfettiType::GiftPack,
                       .numberOfCofettiRequired = 3,
                       .onComplete = {}})) {
    // With no direction given, the end point is the given point itself.
    EXPECT_EQ(std::make_pair(p->endX, p->endY), std::make_pair(5.0f, 6.0f));
    EXPECT_TRUE(p->name().ends_with("_2.png"));
  }
}

TEST(ConfettiParticles, NoParticlesNoCompletionAndStopHidesEverythingAtOnce) {
  Fixture f;
  auto group = ConfettiParticlesModule(f.ctx).init();
  int done = 0;
  // The count is left out, which yields no particles. Completion depends on a last particle
  // landing, so without one it never comes.
  EXPECT_TRUE(group->start({.x = 10, .y = 10, .onComplete = [&] { ++done; }}).empty());
  f.rt.advance(3000);
  EXPECT_EQ(done, 0);

  group->start({.x = 300,
                .y = 300,
                .xDistance = 10,
                .yDistance = 50,
                .direction = BurstDirection::Circular,
                .numberOfCofettiRequired = 30,
                .onComplete = [&] { ++done; }});
  f.rt.advance(900);  // some flying, some fading, some still waiting
  group->stop();
  // Hiding must reach particles in whatever state they are in; one still waiting would otherwise
  // appear later, and one in flight would stay frozen in view.
  for (const auto& p : group->particles()) EXPECT_FLOAT_EQ(p->alpha, 0);
  EXPECT_TRUE(f.idle());
  f.rt.advance(3000);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(group->numChildren(), 30u);  // hidden, kept until the owner removes the group
}

TEST(BubbleConfetti, OnlyUpwardRisesAndEveryBubbleShrinksAndHides) {
  Fixture f;
  auto bubbles = BubbleConfettiModule(f.ctx).init();
  int done = 0;
  bubbles->waterBubbleConfettie({.x = 100,
                                 .y = 400,
                                 .xDistance = 30,
                                 .yDistance = 60,
                                 .direction = BurstDirection::Upward,
                                 .numberOfCofettiRequired = 8,
                                 .onComplete = [&] { ++done; }});
  // A second burst on the same object adds to the first one's list. Indices 0 to 7 therefore
  // belong to the upward burst and 8 to 11 to the circular one.
  bubbles->waterBubbleConfettie({.x = 500,
                                 .y = 400,
                                 .direction = BurstDirection::Circular,
                                 .numberOfCofettiRequired = 4,
                                 .onComplete = {}});
  ASSERT_EQ(bubbles->bubbles().size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    const Bubble& b = *bubbles->bubbles()[i];
    EXPECT_FLOAT_EQ(b.alpha, 1);
    EXPECT_FLOAT_EQ(b.xScale, 0.4f);
    EXPECT_EQ(b.width(), b.height());
    EXPECT_LE(b.delay, 100);
    if (i < 8) {
      EXPECT_LT(b.endY, 400);
    } else {
      // For bubbles, Circular gives no ring as it does for confetti: they shrink and fade where
      // they started.
      EXPECT_EQ(std::make_pair(b.endX, b.endY), std::make_pair(500.0f, 400.0f));
    }
  }
  f.rt.advance(1600);
  // Both bursts have run out, but just the first one carries a completion.
  EXPECT_EQ(done, 1);
  for (const auto& b : bubbles->bubbles()) {
    EXPECT_FLOAT_EQ(b->alpha, 0);
    EXPECT_NEAR(b->xScale, 0.15f, 1e-4);
  }

  // The same object takes a new burst after the earlier ones have finished. Stopping it at 300 ms
  // must drop its completion, so `done` stays at 1.
  bubbles->waterBubbleConfettie({.x = 100,
                                 .y = 400,
                                 .direction = BurstDirection::Upward,
                                 .numberOfCofettiRequired = 5,
                                 .onComplete = [&] { ++done; }});
  f.rt.advance(300);
  bubbles->stop();
  EXPECT_TRUE(f.idle());
  f.rt.advance(2000);
  EXPECT_EQ(done, 1);
}

// A burst's particles keep their own flights, fade timers and fades: removing the group that holds
// them, at any moment of the flight, ends all of it, and no completion comes later.
TEST(ConfettiParticles, RemovingTheGroupMidFlightEndsEveryParticlesWork) {
  for (engine::Ms at : {0, 300, 900}) {
    SCOPED_TRACE(at);
    Fixture f;
    int done = 0;
    auto confetti = ConfettiParticlesModule(f.ctx).init();
    f.stage.insert(confetti);
    confetti->start({.x = 300,
                     .y = 300,
                     .xDistance = 40,
                     .yDistance = 90,
                     .direction = BurstDirection::Circular,
                     .numberOfCofettiRequired = 10,
                     .onComplete = [&] { ++done; }});
    auto bubbles = BubbleConfettiModule(f.ctx).init();
    f.stage.insert(bubbles);
    bubbles->waterBubbleConfettie({.x = 100,
                                   .y = 400,
                                   .xDistance = 30,
                                   .yDistance = 60,
                                   .direction = BurstDirection::Upward,
                                   .numberOfCofettiRequired = 6,
                                   .onComplete = [&] { ++done; }});
    f.rt.advance(at);
    // Work counted under a group includes that of its particles, so this proves there is something
    // to end before the removal.
    EXPECT_GT(f.rt.liveCountsUnder(*confetti).total(), 0u);
    EXPECT_GT(f.rt.liveCountsUnder(*bubbles).total(), 0u);
    confetti->removeSelf();
    bubbles->removeSelf();
    // The test's handles keep both groups and their lists readable after they have left the stage.
    // Each particle's own tasks must be gone, not merely those of the group.
    for (const auto& p : confetti->particles()) EXPECT_EQ(p->tasks().live(), 0u);
    for (const auto& b : bubbles->bubbles()) EXPECT_EQ(b->tasks().live(), 0u);
    EXPECT_TRUE(f.idle());
    f.rt.advance(5000);
    EXPECT_EQ(done, 0);
  }
}

TEST(CirclesCirculerAnimation, ABurstSpiralsOutFadesCompletesOnceAndCleansUp) {
  Fixture f;
  auto circles = CirclesCirculerAnimation::multipleInit(f.ctx);
  f.stage.insert(circles);
  int done = 0;
  // The returned burst is one child of the group; the group can hold several and stop them
  // together.
  auto burst = circles->start({.numOfCircle = 25, .x = 300, .y = 200, .onComplete = [&] { ++done; }});
  ASSERT_EQ(burst->circles().size(), 25u);
  EXPECT_EQ(f.rt.frameListenerCount(), 1u);
  for (const auto& c : burst->circles()) EXPECT_FALSE(c.obj->isVisible);  // hidden until it moves

  // The circles leave one after another, so after a single frame the second one is still hidden.
  f.rt.advance(1);  // one frame: only the first circle has left
  EXPECT_TRUE(burst->circles()[0].obj->isVisible);
  EXPECT_FALSE(burst->circles()[1].obj->isVisible);

  // Long enough for every circle to reach its radius, before the last one fades out.
  f.rt.advance(1400);
  ASSERT_EQ(done, 0);
  for (const auto& c : burst->circles()) {
    ASSERT_TRUE(c.radiusFixed);
    // Circle positions are relative to the burst, which itself sits at (300, 200), so no centre is
    // subtracted here.
    float d = std::hypot(c.obj->x, c.obj->y);
    // The distance reached grows with the square of endRadius: a value of 60 gives 3600 / 40 = 90.
    EXPECT_NEAR(d, c.endRadius * c.endRadius / 40.0f, 0.01f);
  }
  // A second start on a running burst only replaces its completion.
  int replaced = 0;
  // The new count of 3 is ignored while 25 circles are running. The swap also means the first
  // completion is never called, which the zero in `done` confirms below.
  burst->start({.numOfCircle = 3, .onComplete = [&] { ++replaced; }});
  EXPECT_EQ(burst->circles().size(), 25u);

  f.rt.advance(2000);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(replaced, 1);
  EXPECT_TRUE(burst->circles().empty());
  EXPECT_EQ(burst->numChildren(), 0u);
  EXPECT_FALSE(burst->runtimeStarted());
  // The burst has to unhook itself from the frame loop at its end, since an emptied burst stays in
  // the group and would otherwise go on costing work.
  EXPECT_EQ(f.rt.frameListenerCount(), 0u);
  EXPECT_TRUE(f.idle());
  EXPECT_EQ(circles->numChildren(), 1u);  // the emptied burst stays until the group stops
}

TEST(CirclesCirculerAnimation, StoppingTheGroupMidwayRemovesEveryBurst) {
  Fixture f;
  auto circles = CirclesCirculerAnimation::multipleInit(f.ctx);
  int done = 0;
  circles->start({.numOfCircle = 40, .x = 10, .y = 10, .onComplete = [&] { ++done; }});
  // A completion that stops the whole group from inside the burst's finish.
  circles->start({.numOfCircle = 4, .x = 90, .y = 90, .onComplete = [&] { circles->stop(); }});
  f.rt.advance(2200);  // the small burst has finished, the large one not yet
  EXPECT_EQ(circles->numChildren(), 0u);
  // Leaving the stage is not enough: the group's list must be empty too, or it would keep the
  // stopped bursts alive.
  EXPECT_TRUE(circles->bursts().empty());
  EXPECT_EQ(f.rt.frameListenerCount(), 0u);
  EXPECT_TRUE(f.idle());
  f.rt.advance(3000);
  EXPECT_EQ(done, 0);
}

TEST(ParticleSpark, TwoBurstsRunSideBySideAndRemoveThemselves) {
  Fixture f;
  ParticleSpark sparks(f.rt, f.stage, 3);
  auto a = sparks.onStartParticleSpark(200, 150, "spark_1");
  auto b = sparks.onStartParticleSpark(200, 150, "spark_2");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id, "spark_1");
  EXPECT_EQ(b->id, "spark_2");
  EXPECT_TRUE(a->def().additive);
  EXPECT_EQ(a->def().texture, "assets/spark.png");
  f.rt.advance(300);
  EXPECT_FALSE(a->emitting());
  // The limit leaves a wide margin: three frames at 15 particles already make 45.
  EXPECT_GT(a->emitted(), 30u);  // 15 a frame for 150 ms
  EXPECT_GT(b->emitted(), 30u);
  // Emission has stopped, yet both bursts remain on the stage while their last particles live out
  // their time.
  EXPECT_EQ(f.stage.numChildren(), 2u);
  f.rt.advance(2500);
  // The handles still answer after the bursts have taken themselves off the stage, so finished()
  // can be read here.
  EXPECT_TRUE(a->finished() && b->finished());
  EXPECT_EQ(f.stage.numChildren(), 0u);

  // The settings are made anew for each burst, so a colour set now applies to the next one.
  sparks.onSetColor(1, 0.5f, 0);
  auto c = sparks.onStartParticleSpark(0, 0, "spark_1");
  EXPECT_EQ(c->def().colorStart, (engine::Color{1, 0.5f, 0, 1}));
  // The colour set above gives the start colour with full opacity. At the end red is down from 1
  // to 0.4, while blue stays at 0.
  EXPECT_NEAR(c->def().colorEnd.r, 0.4f, 1e-5);
  EXPECT_NEAR(c->def().colorEnd.b, 0.0f, 1e-5);
}

TEST(Spinner, ServesOneWaitAndTheFullSpinnerBlocksUntilHidden) {
  Fixture f;
  auto spinner = Spinner::getSpinner(f.ctx);
  f.stage.insert(spinner);
  f.rt.advance(500);
  EXPECT_FALSE(spinner->sprites()->isVisible);
  EXPECT_FALSE(spinner->sprites()->sprite()->isPlaying());
  // Until show is called the sprite rests hidden on frame 1, even though half a second has passed.
  EXPECT_EQ(spinner->sprites()->sprite()->frame(), 1);
  spinner->show();
  f.rt.advance(400);
  EXPECT_TRUE(spinner->sprites()->isVisible);
  // 400 ms holds three whole frames of 125 ms, so the animation has moved from frame 1 to frame 4.
  EXPECT_EQ(spinner->sprites()->sprite()->frame(), 4);  // 125 ms a frame
  // The size on screen is the frame width times the scale, so the product is checked rather than
  // either factor.
  EXPECT_NEAR(spinner->sprites()->sprite()->width() * spinner->sprites()->sprite()->xScale, 55.5f, 0.01f);
  spinner->hide();
  // Hiding also removes the spinner, so another wait needs a new one.
  EXPECT_TRUE(spinner->removed());
  EXPECT_FALSE(spinner->sprites()->sprite()->isPlaying());

  Geometry geo = Geometry::fromContent(1136, 640);
  // Placed on the stage before the full spinner, so that the spinner lies above it and the counter
  // shows what gets through.
  auto beneath = engine::make<engine::Rect>(&f.stage, 2000, 2000);
  beneath->setPosition(geo._w, geo._h);
  int reached = 0;
  beneath->addTouchListener([&](const TouchEvent&) { return ++reached, true; });
  auto wait = Spinner::fullSpinner(f.ctx);
  f.stage.insert(wait);
  f.touch.tap(100, 100);  // dims and blocks before show
  EXPECT_EQ(reached, 0);
  wait->show();
  f.rt.advance(200);
  EXPECT_TRUE(wait->spinner()->sprites()->sprite()->isPlaying());
  f.touch.tap(geo._w, geo._h);
  EXPECT_EQ(reached, 0);
  wait->hide();
  EXPECT_TRUE(wait->removed());
  f.touch.tap(100, 100);
  // The two events are Began and Ended of the last tap; the earlier taps, before and after show,
  // added none.
  EXPECT_EQ(reached, 2);
}

TEST(SpriteSheetData, LoadingAnimMatchesTheGeneratedTextureTable) {
  const SpriteSheetData& data = assets::loading_anim();
  EXPECT_EQ(data.getFrameIndex("loading_5"), 5);
  EXPECT_EQ(data.getFrameIndex("loading_9"), std::nullopt);
  // Equal addresses show that repeated calls share one sheet and don't build a new one.
  EXPECT_EQ(&data.getSheet(), &assets::loading_anim().getSheet());
  ASSERT_EQ(data.getSheet().frames.size(), 8u);
  // Names count from 1 and the vector from 0, so frames[4] is the fifth frame, the one called
  // loading_5.
  EXPECT_EQ(data.getSheet().frames[4].x, 305);
  EXPECT_EQ(data.getSheet().frames[4].y, 1);

  // The texture the asset pipeline draws must be cut where this module says.
  std::ifstream in(std::string(PIMBOLO_GENERATED_RESOURCES) + "/assets/loading_anim.json");
  ASSERT_TRUE(in.good());
  SpriteSheetData generated = SpriteSheetData::fromJson(nlohmann::json::parse(in));
  EXPECT_EQ(generated.frameIndex(), data.frameIndex());
  EXPECT_EQ(generated.getSheet().sheetContentWidth, 456);
  ASSERT_EQ(generated.getSheet().frames.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const auto &a = generated.getSheet().frames[i], &b = data.getSheet().frames[i];
    // Tying the four numbers compares a whole frame at once, and the index is printed on a
    // mismatch to name the frame.
    EXPECT_EQ(std::tie(a.x, a.y, a.width, a.height), std::tie(b.x, b.y, b.width, b.height)) << i;
  }
  // An index that is text and a missing frame list must be skipped quietly: the result is an empty
  // sheet and an unknown name, not an exception.
  SpriteSheetData broken = SpriteSheetData::fromJson(nlohmann::json::parse(R"({"frameIndex": {"a": "x"}})"));
  EXPECT_TRUE(broken.getSheet().frames.empty());
  EXPECT_EQ(broken.getFrameIndex("a"), std::nullopt);
}
