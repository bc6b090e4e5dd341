/*
 * Checks the developer aids on a simulated app: the memory overlay, and the module that opens
 * scenes by name and runs animation trials. The overlay gets its numbers from functions the test
 * supplies, so the expected text can be worked out exactly. Animations are sampled by advancing
 * the virtual clock in small steps and comparing the values reached. The module acts on the engine
 * as soon as it is constructed, so tests that need a known scene go to the menu first.
 */
#include <gtest/gtest.h>

#include "app/utilities/memoryAnalytics.hpp"
#include "app/utilities/test.hpp"
#include "support/AppHarness.hpp"

using app::DeveloperModule;
using app::MemoryOverlay;
using apptest::Harness;

namespace {

struct Overlay {
  Harness h;
  // 3 × 1048576 + 524288 bytes is 3.5 units of 1048576, shown as "3.500 mb".
  size_t heap = 3 * 1048576 + 524288;
  // The initialiser uses both members above, so they must stay declared before it. Its first
  // function captures this and reads `heap` at each call, which lets a test change the number
  // while the overlay runs.
  std::shared_ptr<MemoryOverlay> overlay = app::startMemoryAnalytics(
      *h.engine, {[this] { return heap; }, [] { return size_t(1048576); }, [] { return 30; }});

  void press(engine::TouchEvent::Phase phase) {
    // The overlay is centred with its top at 0, so a point half way across and 30 down lands on
    // it.
    h.engine->touch().inject(phase, h.engine->contentWidth() / 2, 30, 0);
  }
};

}  // namespace

TEST(MemoryOverlay, ShowsTheNumbersEveryFrameAndStaysOnTop) {
  Overlay o;
  o.h.advance(40);
  EXPECT_EQ(o.overlay->memoryLine().text(), "Memory: 3.500 mb");
  EXPECT_EQ(o.overlay->textureLine().text(), "Texture Memory: 1.000 mb");
  EXPECT_EQ(o.overlay->fpsLine().text(), "Fps: 30");
  EXPECT_FLOAT_EQ(o.overlay->x, o.h.engine->contentWidth() / 2);
  EXPECT_FLOAT_EQ(o.overlay->contentBounds().yMin, 0);
  // Whatever comes onto the stage later, the overlay is brought back to the front.
  engine::make<engine::Group>(&o.h.engine->stage());
  o.h.advance(40);
  EXPECT_EQ(o.h.engine->stage().children().back().get(), o.overlay.get());
  // A low-memory warning colours the two memory lines for good while their values go on.
  o.overlay->onMemoryWarning();
  o.heap = 1048576;
  o.h.advance(40);
  EXPECT_EQ(o.overlay->memoryLine().text(), "Memory: 1.000 mb");
  // The warning gives the memory lines a green of 50/255 while the frame-rate line keeps 204/255.
  // The heap value has fallen by now, so the colour evidently doesn't follow it.
  EXPECT_FLOAT_EQ(o.overlay->memoryLine().color.get().g, 50 / 255.0f);
  EXPECT_FLOAT_EQ(o.overlay->textureLine().color.get().r, 1);
  EXPECT_FLOAT_EQ(o.overlay->fpsLine().color.get().g, 204 / 255.0f);
}

TEST(MemoryOverlay, AShortPressLeavesItAndALongOneClosesIt) {
  Overlay o;
  // Taken while the overlay runs, so this count includes its own listener; closing must bring it
  // down by exactly one.
  const size_t listeners = o.h.engine->runtime().frameListenerCount();
  o.press(engine::TouchEvent::Began);
  o.h.advance(1400);
  o.press(engine::TouchEvent::Ended);
  // 1400 + 500 ms is well past the time a long press needs. A press timer left running after the
  // lift would close the overlay here.
  o.h.advance(500);
  EXPECT_TRUE(o.overlay->running());
  EXPECT_FALSE(o.overlay->removed());
  o.press(engine::TouchEvent::Began);
  o.h.advance(1400);
  o.press(engine::TouchEvent::Cancelled);  // a cancelled press also keeps it
  o.h.advance(500);
  EXPECT_TRUE(o.overlay->running());
  o.press(engine::TouchEvent::Began);
  o.h.advance(1510);
  EXPECT_FALSE(o.overlay->running());
  EXPECT_TRUE(o.overlay->removed());
  EXPECT_EQ(o.h.engine->runtime().frameListenerCount(), listeners - 1);
  // The finger lifts after the overlay has already gone, which must cause no trouble.
  o.press(engine::TouchEvent::Ended);
}

TEST(DeveloperModule, LoadingTurnsTheBackgroundTealAndInitTestDoesNothing) {
  Harness h;
  h.toMenu();
  const size_t children = h.engine->stage().numChildren();
  DeveloperModule dev(*h.engine);
  EXPECT_FLOAT_EQ(h.engine->background.get().g, 0.5f);
  EXPECT_FLOAT_EQ(h.engine->background.get().b, 0.5f);
  EXPECT_FLOAT_EQ(h.engine->background.get().r, 0);
  // The wait that follows would reveal a delayed effect: neither the stage's child count nor the
  // scene may change.
  dev.initTest();
  h.advance(3000);
  EXPECT_EQ(h.engine->stage().numChildren(), children);
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
}

TEST(DeveloperModule, ShortcutsOpenTheirScenesAndTheStoryFadesInOnTheDemoStory) {
  Harness h;
  h.toMenu();
  DeveloperModule dev(*h.engine);
  for (const std::string name :
       {"scene.ParentsGuide", "scene.Fun.KitchenScene", "scene.BasketBallPlayActivity",
        "scene.NumbersGameActivity1", "scene.NumbersGameActivity2", "scene.ColorsGameActivity1",
        "scene.ColorsGameActivity2", "scene.AlphabetGameActivity1", "scene.AlphabetGameActivity2",
        "scene.MainScrollMenu"}) {
    // An empty string means the routine was found and run; an unknown name returns some text, as
    // the end of this test checks.
    EXPECT_EQ(dev.run(name), "");
    h.advance(50);  // no transition
    EXPECT_EQ(h.scene(), name);
  }
  EXPECT_EQ(dev.run("story"), "");
  EXPECT_TRUE(h.scenes().transitioning());
  h.advance(450);
  EXPECT_EQ(h.scene(), DeveloperModule::kStoryScene);
  EXPECT_NE(dev.run("no such routine"), "");
}

TEST(DeveloperModule, TheBlinkingTextRunsItsRedUpAndDownWithEachEndShownTwice) {
  Harness h;
  DeveloperModule dev(*h.engine);
  dev.blinkingText();
  std::vector<int> reds;
  for (int i = 0; i < 34; ++i) {
    h.advance(50);
    // Red moves in fifteenths. Multiplying by 15 and adding 0.5 before the cut gives the nearest
    // step, so 7/15 becomes 7 despite float error.
    reds.push_back(static_cast<int>(dev.blinking()->color.get().r * 15 + 0.5f));
  }
  std::vector<int> expected;
  // Fifteen steps up and fifteen down, with 14 and 0 each repeated at the turn, make 30 samples.
  // The last four begin the next round: 0, 1, 2, 3.
  for (int k = 0; k <= 14; ++k) expected.push_back(k);
  for (int k = 14; k >= 0; --k) expected.push_back(k);
  expected.push_back(0);
  expected.push_back(1);
  expected.push_back(2);
  expected.push_back(3);
  EXPECT_EQ(reds, expected);
  EXPECT_FLOAT_EQ(dev.blinking()->x, 100);
}

TEST(DeveloperModule, ThePictureBurstFliesToItsTargetsAndSwingsUntilStopped) {
  Harness h;
  DeveloperModule dev(*h.engine, {}, 7);
  dev.pictureBurst();
  h.advance(999);
  EXPECT_TRUE(dev.burst().empty());
  // The clock passes from 999 to 1001 ms, so the burst is made around 1000 ms and is still at its
  // starting values here.
  h.advance(2);
  const auto& burst = dev.burst();
  ASSERT_GE(burst.size(), 30u);
  ASSERT_LE(burst.size(), 40u);
  for (const auto& p : burst) {
    EXPECT_FLOAT_EQ(p->image->alpha, 0.5f);
    EXPECT_GE(p->targetX, 200);
    EXPECT_LE(p->targetX, 600);
    EXPECT_GE(p->targetY, 100);
    EXPECT_LE(p->targetY, 500);
    EXPECT_GE(p->swingDegrees, 4);
    EXPECT_LE(p->swingDegrees, 24);
  }
  h.advance(540);
  const auto& first = *burst.front();
  EXPECT_FLOAT_EQ(first.image->alpha, 1);
  EXPECT_NEAR(first.image->x, first.targetX, 3.0f);  // drifting away already
  EXPECT_NEAR(first.image->y, first.targetY, 20.0f);
  h.advance(80);  // 600 ms after creation the swing reaches +a
  EXPECT_NEAR(first.image->rotation, first.swingDegrees, 0.5f);
  // Rest to one end takes 600 ms, and end to end twice that, so 1200 ms later the swing stands at
  // the opposite angle.
  h.advance(1200);
  EXPECT_NEAR(first.image->rotation, -first.swingDegrees, 0.5f);
  h.advance(5600);
  // By the end of the drift a picture lies a full content height below its target and at most
  // about 80 to either side.
  EXPECT_NEAR(first.image->y, first.targetY + h.engine->contentHeight(), 1.0f);
  EXPECT_NEAR(first.image->x, first.targetX, 80.5f);
  for (const auto& p : burst) p->stop();
  const float rotation = first.image->rotation;
  h.advance(500);
  EXPECT_FLOAT_EQ(first.image->rotation, rotation);
  EXPECT_FALSE(first.image->removed());  // the pictures stay
}

TEST(DeveloperModule, AnimTestPulsesTheSquareOnceAndTheCrashPanelOnlyWritesOnClose) {
  Harness h;
  std::vector<std::string> reports;
  DeveloperModule dev(*h.engine,
                      [&](const std::string& m, const std::string& t) { reports.push_back(m + "/" + t); });
  dev.animTest();
  auto square = std::dynamic_pointer_cast<engine::Rect>(h.engine->stage().children().back());
  ASSERT_TRUE(square);
  h.advance(1000);
  EXPECT_FLOAT_EQ(square->xScale, 1.0f);
  // The turning points of the scale, frame by frame: up to 1.4, down to 1.2, up to 1.3, back to 1.
  std::vector<float> turns;
  float last = square->xScale;
  int direction = 0;
  for (int i = 0; i < 40; ++i) {
    // Forty steps of 34 ms cover 1360 ms, enough for the whole pulse.
    h.advance(34);
    float now = square->xScale;
    int d = now > last ? 1 : now < last ? -1 : 0;
    // A turn is noticed one sample late, so the value before it is kept: for 1.38, 1.40, 1.37 the
    // list gets 1.40. Equal samples leave the direction alone, so a pause is no turn.
    if (d != 0 && direction != 0 && d != direction) turns.push_back(last);
    if (d != 0) direction = d;
    last = now;
  }
  ASSERT_EQ(turns.size(), 3u);
  // A sample can fall just beside the real peak, hence the tolerance.
  EXPECT_NEAR(turns[0], 1.4f, 0.03f);
  EXPECT_NEAR(turns[1], 1.2f, 0.03f);
  EXPECT_NEAR(turns[2], 1.3f, 0.03f);
  EXPECT_FLOAT_EQ(square->xScale, 1.0f);
  EXPECT_FALSE(square->removed());

  auto panel = dev.crashPanel();
  EXPECT_EQ(panel->reportedMessage(), "title");
  ASSERT_TRUE(h.tap("close"));
  EXPECT_FALSE(panel->removed());  // its close only writes a line
  ASSERT_TRUE(h.tap("report"));
  EXPECT_EQ(reports, (std::vector<std::string>{"title/explanation"}));
}
