// The driver lines that the activities' scripts use: dragid, tapif, type, until and settle.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SceneOptions.hpp"
#include "engine/widgets/TextField.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

struct DriverFixture : ::testing::Test {
  static EngineOptions options() {
    EngineOptions o;
    o.headless = true;
    o.width = 1136;
    o.height = 640;
    return o;
  }
  testsupport::TempDir dir;
  Files files{{}, dir.path()};
  Engine e{options(), files};
  std::ostringstream out;
  HeadlessDriver d{e, out};

  // A 60 x 60 square centred at (x, y) that logs where its touches begin and end.
  std::shared_ptr<Rect> square(const std::string& id, float x, float y,
                               std::vector<std::string>* log = nullptr) {
    auto r = make<Rect>(&e.stage(), 60, 60);
    r->id = id;
    r->setPosition(x, y);
    r->addTouchListener([this, id, log, r = r.get()](const TouchEvent& ev) {
      if (!log) return false;
      if (ev.phase == TouchEvent::Began) e.touch().setFocus(r->shared_from_this(), ev.id);
      if (ev.phase == TouchEvent::Began || ev.phase == TouchEvent::Ended) {
        std::ostringstream l;
        l << id << ":" << ev.phaseName() << "@" << ev.x << "," << ev.y;
        log->push_back(l.str());
      }
      return true;
    });
    return r;
  }
  std::string printed() { return std::exchange(out, std::ostringstream{}).str(); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(DriverFixture, DragidTakesTheTopmostOnScreenMatchWhoseTargetIsShownAndPutsItsGroupsIntoTheTarget) {
  Log log;
  square("fish_red_1", 100, 100, &log);
  square("fish_green_2", 200, 100, &log)->isVisible = false;  // hidden
  square("fish_blue_3", 2000, 100, &log);                     // off the screen
  square("fish_yellow_4", 300, 100, &log);                    // its basket is hidden
  square("fish_red_5", 400, 100, &log);                       // topmost: drawn last of the shown
  square("basket_red", 500, 400);
  square("basket_green", 600, 400);
  square("basket_blue", 700, 400);
  square("basket_yellow", 800, 400)->alpha = 0;
  square("fish_pink_6", 900, 100, &log);  // no basket at all

  EXPECT_EQ(d.runLine(R"(dragid fish_(\w+)_\d+ basket_$1 300)"), "");
  EXPECT_EQ(log, (Log{"fish_red_5:began@400,100", "fish_red_5:ended@500,400"}));
  EXPECT_EQ(printed(), "");

  // The offset, from the target's centre.
  log.clear();
  EXPECT_EQ(d.runLine(R"(dragid fish_red_1 basket_red 100 -20 15)"), "");
  EXPECT_EQ(log, (Log{"fish_red_1:began@100,100", "fish_red_1:ended@480,415"}));

  // Nothing that qualifies: a line, and no touch.
  log.clear();
  for (const char* line :
       {R"(dragid fish_(yellow|blue|green|pink)_\d+ basket_$1 300)", "dragid shark basket_red 300"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(d.runLine(line), "");
    EXPECT_NE(printed().find("dragid: nothing shown matches"), std::string::npos);
  }
  EXPECT_TRUE(log.empty());

  for (const char* bad : {"dragid fish basket", "dragid fish basket x", "dragid fish basket 300 5",
                          "dragid fish( basket 300", "dragid fish basket -1"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(d.runLine(bad), "");
  }
}

TEST_F(DriverFixture, DragidWithAPatternThatIsNoRegularExpressionStopsTheScriptAtItsLine) {
  Log log;
  square("fish_1", 100, 100, &log);
  square("basket", 500, 400);
  for (const char* pattern :
       {"fish_(\\d+", "fish_[9-1]", "fish_\\d{3,1}", "*fish", "fish_\\", "fish_(?<n>\\d)"}) {
    SCOPED_TRACE(pattern);
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.runText(std::string("wait 1\ndragid ") + pattern + " basket 300\ntapid basket\n"), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find("script line 2: dragid: " + std::string(pattern) + " is not a usable regular expression"),
        std::string::npos)
        << err;
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(DriverFixture, DragidFollowsATargetThatMovesWhileTheFingerTravels) {
  auto fish = square("fish", 100, 300);
  std::vector<Point> path;  // where the finger was, frame by frame
  fish->addTouchListener([&](const TouchEvent& ev) {
    if (ev.phase == TouchEvent::Began) e.touch().setFocus(fish, ev.id);
    path.push_back({ev.x, ev.y});
    return true;
  });
  auto basket = square("basket", 600, 300);
  TransitionParams p;
  p.x = 900.0f;
  p.time = 450;  // arrives before the finger does
  e.runtime().to(basket, p);

  EXPECT_EQ(d.runText("dragid fish basket 600\n"), 0);
  ASSERT_GE(path.size(), 10u);
  EXPECT_FLOAT_EQ(path.front().x, 100);
  EXPECT_FLOAT_EQ(path.back().x, 900);  // where the basket went, not where it was
  EXPECT_FLOAT_EQ(path.back().y, 300);
  // Each frame the finger is re-aimed at where the basket is then, never past it.
  for (const Point& at : path) EXPECT_LE(at.x, 900);
}

TEST_F(DriverFixture, TapifTapsWhatIsShownAndOtherwiseSaysSoAndGoesOn) {
  Log log;
  square("ok", 300, 300, &log);
  square("later", 500, 300, &log)->isVisible = false;
  EXPECT_EQ(d.runText("tapif later\ntapif ok\ntapif nothing\n"), 0);
  EXPECT_EQ(log, (Log{"ok:began@300,300", "ok:ended@300,300"}));
  std::string said = printed();
  EXPECT_NE(said.find("tapif: no shown object with id later"), std::string::npos);
  EXPECT_NE(said.find("tapif: no shown object with id nothing"), std::string::npos);
  EXPECT_NE(d.runLine("tapif"), "");
}

TEST_F(DriverFixture, TypeSendsTheTextACharacterAtATimeToTheFieldThatHoldsTheKeyboard) {
  auto field = make<TextField>(&e.stage(), e, 300, 40);
  std::vector<std::string> edits;
  field->addListener([&](const TextFieldEvent& ev) {
    if (ev.phase == TextFieldEvent::Editing) edits.push_back(ev.newText);
  });
  EXPECT_EQ(d.runLine("type hello"), "type: no text field holds the keyboard");
  EXPECT_TRUE(edits.empty());

  e.setKeyboardFocus(field);
  EXPECT_EQ(d.runLine("type  Zoé  ist\r"), "");
  EXPECT_EQ(field->text(), "Zoé  ist");
  EXPECT_EQ(edits,
            (std::vector<std::string>{"Z", "Zo", "Zoé", "Zoé ", "Zoé  ", "Zoé  i", "Zoé  is", "Zoé  ist"}));
  EXPECT_NE(d.runLine("type"), "");
  EXPECT_NE(d.runLine("type   "), "");
}

TEST_F(DriverFixture, UntilRunsFramesAndCompletionsUntilTheIdShowsAndFailsWithItsLine) {
  // Shown by a timer on the virtual clock, and by a completion from another thread.
  e.runtime().performWithDelay(5000, [&] { square("timed", 100, 100); });
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    e.runtime().post([&] { square("posted", 200, 100); });
  });
  std::string script = "until timed\nuntil posted 5000\nuntil never 100\nwait 1\n";
  testing::internal::CaptureStderr();
  EXPECT_EQ(d.runText(script), 2);
  std::string err = testing::internal::GetCapturedStderr();
  worker.join();
  EXPECT_NE(err.find("script line 3: never not shown after 100 ms"), std::string::npos) << err;
  EXPECT_GE(e.runtime().now(), 5000);
  EXPECT_TRUE(findShownById(e.stage(), "posted"));
  for (const char* bad : {"until", "until x -4", "until x soon"}) EXPECT_NE(d.runLine(bad), "") << bad;
}

// An id in a scene that is fading in shows halfway through the fade, but its taps are swallowed
// until the change ends: until waits for that end, so the next line's tap reaches it.
TEST_F(DriverFixture, UntilWaitsOutTheSceneChangeThatBringsTheId) {
  class Screen : public Scene {
   public:
    explicit Screen(int* taps) : taps_(taps) {}
    void create(const SceneOptions&) override {
      auto go = make<Rect>(view.get(), 200, 100);
      go->id = "go";
      go->setPosition(480, 320);
      go->addTapListener([this](const TapEvent&) { return ++*taps_, true; });
    }

   private:
    int* taps_;
  };
  int taps = 0;
  e.scenes().registerScene("a", [&] { return std::make_unique<Screen>(&taps); });
  SceneOptions fade;
  fade.effect = "fade";
  fade.time = 1000;
  const Ms start = e.runtime().now();
  e.scenes().gotoScene("a", fade);
  EXPECT_EQ(d.runLine("until go"), "");
  EXPECT_FALSE(e.scenes().transitioning());
  EXPECT_GE(e.runtime().now() - start, 1000);
  EXPECT_EQ(d.runLine("tapid go"), "");
  EXPECT_EQ(taps, 1);
}

TEST_F(DriverFixture, SettleRunsFramesAndCompletionsForItsRealTime) {
  int delivered = 0;
  std::thread worker([&] { e.runtime().post([&] { ++delivered; }); });
  worker.join();
  const Ms before = e.runtime().now();
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(d.runLine("settle 100"), "");
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
  EXPECT_EQ(delivered, 1);
  EXPECT_GT(e.runtime().now(), before);
  for (const char* bad : {"settle", "settle -1", "settle 1e30"}) EXPECT_NE(d.runLine(bad), "") << bad;
}

// A drag's duration has the same bounds as the other lines' (its number of steps is made from it).
TEST_F(DriverFixture, DragRefusesADurationOutOfRange) {
  EXPECT_EQ(d.runLine("drag 10 10 200 200 300"), "");
  for (const char* bad : {"drag 10 10 200 200 -1", "drag 10 10 200 200 1e30", "drag 10 10 200 200 3e38",
                          "drag 10 10 200 200 inf"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(d.runLine(bad), "");
  }
}
