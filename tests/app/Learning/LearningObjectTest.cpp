// The learning card and the counting group on the virtual clock: the drop window, what a card
// does with touches it should not take, taps, the pulse, the text box's width, the flight off
// the screen, and the counting sequence's times and voices.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Services.hpp"
#include "app/sceneWidgets/Learning/LearningObject.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/display/Shapes.hpp"
#include "support/AppHarness.hpp"
#include "support/WidgetBench.hpp"

using app::CountingObjects;
using app::LearningObject;
using app::LearningObjectDef;
using app::LearningObjectEvent;
using engine::TouchEvent;

namespace {

// A card on a layer of its own, with its start at (300, 300), its slot at (600, 300) and a log of
// the events it reports. The order of the members matters: card is built by make(), which uses b,
// layer and events, so they must be declared before it. The listener keeps this, so a Card must
// stay where it was built.
struct Card {
  testsupport::WidgetBench b;
  std::shared_ptr<engine::Group> layer = engine::make<engine::Group>(&b.stage);
  std::vector<LearningObjectEvent> events;
  std::shared_ptr<LearningObject> card = make("A");

  // Further cards made here share the layer, the start, the slot and the event log with the first
  // one.
  std::shared_ptr<LearningObject> make(const std::string& text) {
    auto c = LearningObject::init(
        b.ctx, {.textPrms = LearningObjectDef::TextPrms{.text = text, .fontSize = 120},
                .listener = [this](const LearningObjectEvent& e) { events.push_back(e); }});
    layer->insert(c);
    c->setPosition(300, 300);
    // A refused drop returns the card to the inital point; an accepted one snaps it onto the final
    // point.
    c->initalX = 300, c->initalY = 300;
    c->finalX = 600, c->finalY = 300;
    c->addTouch();
    return c;
  }
  // A drag needs both switches. With only the drag on, touches pass through the card; with only
  // the touch on, they are taps.
  void dragOn() {
    card->setTouchStatus(true);
    card->setDragTouch(true);
  }
  // The clock moves on after each event, so the card has dealt with one phase before the next is
  // injected.
  void touch(TouchEvent::Phase p, float x, float y) {
    b.touch.inject(p, x, y);
    b.rt.advance(34);
  }
};

}  // namespace

// The axes are judged separately, not as a distance: (99.9, 99.9) is about 141 from the slot and
// is still accepted, while (100, 0) is nearer and refused.
TEST(LearningObject, TheDropWindowIsStrictlyUnderAHundredInEachAxis) {
  struct Case {
    float dx, dy;
    TouchEvent::Phase end;
    bool accepted;
  };
  const Case cases[] = {
      {99.9f, 99.9f, TouchEvent::Ended, true},     {-99.9f, -99.9f, TouchEvent::Ended, true},
      {100, 0, TouchEvent::Ended, false},          {0, 100, TouchEvent::Ended, false},
      {-100, 0, TouchEvent::Ended, false},         {0, 0, TouchEvent::Ended, true},
      {99.9f, 99.9f, TouchEvent::Cancelled, true},  // a cancelled touch is judged as an ended one
      {0, 100, TouchEvent::Cancelled, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy
                                    << (c.end == TouchEvent::Ended ? " ended" : " cancelled"));
    Card t;
    t.dragOn();
    // The finger goes down on the card's centre, so the card's centre follows the finger exactly
    // and the offset from the slot is the case's dx and dy. With dx = 100 the card is let go at
    // 700, which is 100 from 600 and no longer under the limit.
    t.touch(TouchEvent::Began, 300, 300);
    t.touch(TouchEvent::Moved, 600 + c.dx, 300 + c.dy);
    t.touch(c.end, 600 + c.dx, 300 + c.dy);
    // This leaves time for the snap or the flight back to end before the position is read.
    t.b.rt.advance(200);
    ASSERT_EQ(t.events.size(), 2u);
    EXPECT_EQ(t.events[0].phase, "began");
    EXPECT_EQ(t.events[1].phase, "released");
    EXPECT_EQ(t.events[1].matched, c.accepted);
    EXPECT_FALSE(t.events[1].isPlaced.has_value());  // a drop, not a tap
    EXPECT_EQ(t.card->isPlaced, c.accepted);
    // Being placed also ends dragging, so a child cannot pull the card off its slot again; a
    // refused card stays draggable for another try.
    EXPECT_EQ(t.card->dragTouch, !c.accepted);
    // Accepted: snapped onto the slot. Refused: back where it started.
    EXPECT_FLOAT_EQ(t.card->x, c.accepted ? 600 : 300);
    EXPECT_FLOAT_EQ(t.card->y, 300);
  }
}

// The rectangle under the card covers every point touched here, so a touch the card lets through
// is seen as a count in below.
TEST(LearningObject, TakesOnlyTouchesThatBeganOnItWhileItsTouchIsOn) {
  Card t;
  int below = 0;
  auto under = engine::make<engine::Rect>(&t.b.stage, 2000, 2000);
  under->setPosition(500, 300);
  under->addTouchListener([&](const TouchEvent& e) {
    below += e.phase == TouchEvent::Began;
    return true;
  });
  // It was added to the stage after the card's layer and would otherwise lie on top and take the
  // touches itself.
  under->toBack();
  // Touch off: the touch reaches what lies below, and the card stays.
  t.card->setDragTouch(true);
  t.touch(TouchEvent::Began, 300, 300);
  t.touch(TouchEvent::Moved, 500, 300);
  t.touch(TouchEvent::Ended, 500, 300);
  EXPECT_EQ(below, 1);
  EXPECT_TRUE(t.events.empty());
  EXPECT_FLOAT_EQ(t.card->x, 300);
  // Touch on, but the touch began elsewhere and moves onto the card: ignored.
  t.card->setTouchStatus(true);
  // This touch goes down on the rectangle, 600 to the right of the card. Passing over the card
  // later must neither start a drag nor report anything.
  t.touch(TouchEvent::Began, 900, 300);
  t.touch(TouchEvent::Moved, 300, 300);
  t.touch(TouchEvent::Moved, 450, 300);
  t.touch(TouchEvent::Ended, 450, 300);
  EXPECT_TRUE(t.events.empty());
  EXPECT_FLOAT_EQ(t.card->x, 300);
}

TEST(LearningObject, ATapReportsWhetherTheCardIsPlaced) {
  Card t;
  t.card->setTouchStatus(true);  // drag off: a touch is a tap
  t.touch(TouchEvent::Began, 300, 300);
  t.touch(TouchEvent::Ended, 300, 300);
  ASSERT_EQ(t.events.size(), 2u);
  EXPECT_EQ(t.events[1].phase, "released");
  // isPlaced is optional, and an empty one does not equal false, so this also proves that a tap
  // fills it in, unlike a drop.
  EXPECT_EQ(t.events[1].isPlaced, false);
  EXPECT_EQ(t.events[1].target, t.card.get());
  // The flag is set by hand, without a drop, because the tap only reports what it finds there.
  t.card->isPlaced = true;
  t.touch(TouchEvent::Began, 300, 300);
  t.touch(TouchEvent::Ended, 300, 300);
  ASSERT_EQ(t.events.size(), 4u);
  EXPECT_EQ(t.events[3].isPlaced, true);
  // Detached: the card answers nothing more.
  t.card->removeTouch();
  // The touch status is still on, so it is the removed listener alone that keeps the count at
  // four.
  t.touch(TouchEvent::Began, 300, 300);
  t.touch(TouchEvent::Ended, 300, 300);
  EXPECT_EQ(t.events.size(), 4u);
}

TEST(LearningObject, APulseAskedForDuringAPulseIsIgnoredAndNeverCallsBack) {
  Card t;
  int first = 0, second = 0;
  t.card->scaleUpDown([&] { ++first; });
  t.b.rt.advance(100);
  t.card->scaleUpDown([&] { ++second; });
  // This is 380 ms into the first pulse, at its largest. Had the second call restarted the pulse
  // at 100 ms, the scale would not be at its peak here.
  t.b.rt.advance(280);
  EXPECT_NEAR(t.card->xScale, 1.1f, 0.01f);
  t.b.rt.advance(400);
  EXPECT_EQ(first, 1);
  // The refused call's callback is dropped, not queued, so a caller must not wait on it.
  EXPECT_EQ(second, 0);
  EXPECT_FLOAT_EQ(t.card->xScale, 1);
  EXPECT_FALSE(t.card->isScaleInProcess);
}

TEST(LearningObject, OnlyALoneSmallJGetsTheWiderBox) {
  Card t;
  for (const char* text : {"j", "J", "a", "Jam"}) {
    SCOPED_TRACE(text);
    auto c = t.make(text);
    const float measured = c->measuringText()->measured().width;
    EXPECT_GT(measured, 0);
    EXPECT_FLOAT_EQ(c->measuringText()->alpha, 0);
    // The box is the measured width plus 60, and plus 100 for the lone "j". The capital and a word
    // starting with J keep the 60, so the match is on the whole text and on its case.
    EXPECT_FLOAT_EQ(c->shownText()->width(), measured + 60 + (std::string(text) == "j" ? 40 : 0));
  }
}

TEST(LearningObject, BouncesThenFliesOffTheScreenSpinningAndStopsEverything) {
  Card t;
  bool bounced = false, gone = false;
  t.card->breakAndMoveOut([&] { gone = true; }, [&] { bounced = true; });
  t.b.rt.advance(100);
  EXPECT_NEAR(t.card->y, 280, 1);  // the first hop's top
  // The hops end 460 ms after the call; the further 34 ms leave room for the step that reports it.
  t.b.rt.advance(360 + 34);
  EXPECT_TRUE(bounced);
  EXPECT_FLOAT_EQ(t.card->y, 300);
  EXPECT_FALSE(gone);
  // Now 2594 ms have passed since the call, just beyond the end of the flight.
  t.b.rt.advance(2100);
  EXPECT_TRUE(gone);
  const float W = t.b.geometry._W, H = t.b.geometry._H;
  // The direction is not fixed, so leaving by any edge will do, as long as the card's centre is at
  // least 200 outside the screen.
  EXPECT_TRUE(t.card->x <= -200 || t.card->x >= W + 200 || t.card->y <= -200 || t.card->y >= H + 200)
      << t.card->x << ", " << t.card->y;
  EXPECT_NE(t.card->rotation, 0);
  const float angle = t.card->rotation;
  t.b.rt.advance(500);
  EXPECT_FLOAT_EQ(t.card->rotation, angle);  // the spin stopped with the flight
  t.card->fadeIn(500, 300);
  EXPECT_FLOAT_EQ(t.card->rotation, 0);
  // Stopped mid-flight: nothing of it runs on.
  t.card->breakAndMoveOut([&] { gone = false; }, {});
  // After 1000 ms the hops are over and the card is in flight, so the stop has movement and spin
  // to end.
  t.b.rt.advance(1000);
  t.card->stop();
  EXPECT_EQ(t.b.rt.liveCountsUnder(t.b.stage).total(), 0u);
  t.b.rt.advance(3000);
  // gone is still true from the first flight. The second flight's callback would have set it to
  // false, so this shows that stop() drops the callback as well.
  EXPECT_TRUE(gone);
}

namespace {

// The counting group on the app's own sounds.
struct Counting {
  // The full harness is used rather than the bench, because the counts have to pass through the
  // app's sound keys and be read back from its audio log.
  apptest::Harness h;
  std::shared_ptr<CountingObjects> group;
  std::vector<std::pair<engine::Ms, std::string>> heard;  // word-channel plays since the call
  engine::Ms t0 = 0;

  // Object i stands at x = 100 x i and says number_i. With n = 0 both lists stay empty, which is a
  // case of its own below.
  explicit Counting(int n) {
    app::CountingPrms p{.path = "assets/123_game/banana.png", .scale = 0.8f};
    for (int i = 1; i <= n; ++i) {
      p.positions.push_back({100.0f * i, 300});
      p.countingSounds.push_back("number_" + std::to_string(i));
    }
    group = CountingObjects::get123Objects(*h.s().widgets, p);
    h.engine->stage().insert(group);
  }
  // Runs the sequence a millisecond at a time; the time onDone ran.
  engine::Ms run(engine::Ms until) {
    // The result is -1 if the sequence has not finished in time. Its callback writes to this local
    // variable, so the time given must outlast the sequence, as 7000 does for four objects.
    engine::Ms done = -1;
    t0 = h.engine->runtime().now();
    // Sounds played before the call are skipped, so heard holds only what the sequence itself
    // says.
    size_t seen = h.audio().plays().size();
    group->fadeIn(0, 0, [&] { done = h.engine->runtime().now() - t0; });
    while (h.engine->runtime().now() - t0 < until) {
      // Steps of one millisecond give each sound, and the end, its exact time; a larger step would
      // round them up.
      h.advance(1);
      for (; seen < h.audio().plays().size(); ++seen) {
        const auto& play = h.audio().plays()[seen];
        if (play.channel == app::SoundController::kWord)
          heard.push_back({h.engine->runtime().now() - t0, play.name});
      }
    }
    return done;
  }
  // An unknown key comes back as itself, so it shows up as a mismatch in the comparison.
  std::string pathOf(const std::string& key) { return h.s().soundController->keys().path(key).value_or(key); }
};

}  // namespace

TEST(CountingObjects, EachObjectFadesInAtItsSecondAndSaysItsCount) {
  Counting c(4);
  ASSERT_EQ(c.group->objects().size(), 4u);
  EXPECT_FLOAT_EQ(c.group->objects()[0]->alpha, 0);
  EXPECT_NEAR(c.group->objects()[0]->xScale, 0.4f, 1e-5);  // startScale - 0.4
  const engine::Ms done = c.run(7000);
  ASSERT_EQ(c.heard.size(), 4u);
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    // The fourth count, for example, is due at 4200 ms.
    EXPECT_NEAR(c.heard[k - 1].first, 1000 * k + 200, 34);
    EXPECT_EQ(c.heard[k - 1].second, c.pathOf("number_" + std::to_string(k)));
    EXPECT_FLOAT_EQ(c.group->objects()[k - 1]->alpha, 1);
    EXPECT_FLOAT_EQ(c.group->objects()[k - 1]->xScale, 0.8f);
  }
  EXPECT_EQ(done, 5800);  // four bananas: 1000 x 4 + 1800
  EXPECT_TRUE(c.group->isTouchAllowed());
  // Every object pulses at once; the call back comes with the last one's end.
  int pulses = 0;
  c.group->scaleUpDown([&] { ++pulses; });
  // Halfway through, each object stands 0.1 above its own scale, 0.8 + 0.1 = 0.9. The second 300
  // ms bring it back, and four objects still make a single callback.
  c.h.advance(300);
  EXPECT_NEAR(c.group->objects()[0]->xScale, 0.9f, 0.02f);
  c.h.advance(300);
  EXPECT_EQ(pulses, 1);
}

TEST(CountingObjects, WithNoObjectsTouchesComeAfter1600ms) {
  Counting c(0);
  // The empty group has its own time: the rule of 1000 x n + 1800 would give 1800 here.
  EXPECT_EQ(c.run(3000), 1600);
  EXPECT_TRUE(c.group->isTouchAllowed());
  EXPECT_TRUE(c.heard.empty());
}

TEST(CountingObjects, StoppedMidCountingNothingMoreIsHeardOrRuns) {
  Counting c(3);
  c.group->fadeIn(0, 0, [] { FAIL() << "onDone after stop"; });
  // The first count comes at 1200 ms and the second at 2200, so the stop falls between them.
  c.h.advance(1500);
  c.group->stop();
  auto words = [&] {
    return std::count_if(c.h.audio().plays().begin(), c.h.audio().plays().end(),
                         [](const auto& p) { return p.channel == app::SoundController::kWord; });
  };
  const auto heard = words();
  EXPECT_EQ(heard, 1);  // the first count only
  // Three objects would have finished at 4800 ms, so this wait goes well past all the counts and
  // the callback that must not run.
  c.h.advance(6000);
  EXPECT_EQ(words(), heard);
  // Touches are allowed only by the end of the sequence, so a stopped group stays closed to them.
  EXPECT_FALSE(c.group->isTouchAllowed());
  EXPECT_EQ(c.h.engine->runtime().liveCountsUnder(*c.group).total(), 0u);
}
