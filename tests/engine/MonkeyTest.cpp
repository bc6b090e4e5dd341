/*
 * Drives the seeded Monkey through a tiny two-screen app and checks both verdicts: exit code 0
 * with a summary on the output stream when all holds, code 3 with a report on stderr when a view
 * leaks or a button throws. Each run builds a fresh headless engine in which scene a is sound and
 * scene b carries the planted fault. The seed stays at 7, so the expected texts can name it.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/headless/Monkey.hpp"
#include "engine/scene/SceneManager.hpp"

using namespace engine;

namespace {

enum class Fault { None, HeldView, Throws };

// Two screens, each with a "go" button to the other; the one left behind is removed. With a
// fault, screen b either keeps its view alive from a timer or throws from its button.
class Screen : public Scene {
 public:
  Screen(std::string other, Fault fault) : other_(std::move(other)), fault_(fault) {}
  void create(const SceneOptions&) override {
    auto go = make<Rect>(view.get(), 200, 100);
    go->id = "go";
    go->setPosition(480, 320);
    go->addTapListener([this](const TapEvent&) {
      // Throwing comes before gotoScene, so in this case the button never leads away from the
      // screen.
      if (fault_ == Fault::Throws) throw std::runtime_error("b's button broke");
      manager().gotoScene(other_);
      return true;
    });
    // The lambda holds its own reference to the view, and the count of 0 makes the timer repeat
    // without end. No owner is passed, so removing the scene does not stop the timer and the view
    // stays alive.
    if (fault_ == Fault::HeldView)
      engine().runtime().performWithDelay(
          1000, [v = view] { v->alpha = 1; }, 0);
  }
  // The HeldView report speaks of a scene that was left and removed, so it depends on this removal
  // after each switch.
  void show(ScenePhase p, const SceneOptions&) override {
    if (p == ScenePhase::Did) manager().removeHidden();
  }

 private:
  std::string other_;
  Fault fault_;
};

struct Outcome {
  int code;
  std::string out, err;
};

Outcome runMonkey(Fault fault, int64_t events) {
  EngineOptions o;
  o.headless = true;
  o.width = 480;
  o.height = 320;
  Files files{{}, {}};
  Engine e(o, files);
  e.scenes().registerScene("a", [] { return std::make_unique<Screen>("b", Fault::None); });
  e.scenes().registerScene("b", [fault] { return std::make_unique<Screen>("a", fault); });
  e.scenes().gotoScene("a");
  std::ostringstream script, out;
  HeadlessDriver driver(e, script);
  MonkeyOptions m;
  m.seed = 7;
  m.events = events;
  m.checkEvery = 5;
  Monkey monkey(e, driver, out, m);
  // Capturing starts right before run(), which keeps anything printed during setup out of err.
  testing::internal::CaptureStderr();
  int code = monkey.run();
  return {code, out.str(), testing::internal::GetCapturedStderr()};
}

}  // namespace

TEST(Monkey, ReachesEveryScreenAndHoldsWhenNothingLeaks) {
  Outcome r = runMonkey(Fault::None, 400);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("seed 7, 400 events"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 screens reached"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0 other unhandled errors"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("peak"), std::string::npos);
}

TEST(Monkey, FailsWithTheSeedAndTheLastEventsOnAFault) {
  struct Case {
    Fault fault;
    const char* why;
  };
  for (const Case& c :
       {Case{Fault::HeldView, "scene b was left and removed, but something still holds its view"},
        Case{Fault::Throws, "an unhandled error reached the app: b's button broke"}}) {
    SCOPED_TRACE(c.why);
    Outcome r = runMonkey(c.fault, 2000);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find(std::string("monkey: ") + c.why), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(", seed 7\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(replay: --monkey 7 "), std::string::npos) << r.err;
    // The events come as driver lines.
    const size_t events = r.err.find("# event ");
    ASSERT_NE(events, std::string::npos);
    std::istringstream lines(r.err.substr(events));
    const std::set<std::string> commands = {"#",   "tap",  "tapid",   "touch", "drag",
                                            "key", "wait", "suspend", "resume"};
    int n = 0;
    // A command without arguments, such as "suspend", has no space: find gives npos and substr
    // then takes the whole line.
    for (std::string l; std::getline(lines, l); ++n)
      EXPECT_TRUE(commands.count(l.substr(0, l.find(' ')))) << l;
    EXPECT_GT(n, 5);
  }
}
