// The activity scene form: where its content starts, where home leaves to, and that hiding it,
// even in the middle of a celebration, leaves nothing of it running.

#include <gtest/gtest.h>

#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/ActivityScene.hpp"
#include "app/utilities/Congratulations.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/display/Shapes.hpp"
#include "support/AppHarness.hpp"

using apptest::Harness;
using namespace app;

namespace {

// A widget that keeps a repeating timer and an endless transition, as a round controller does.
class Ticker : public WidgetGroup {
 public:
  using WidgetGroup::WidgetGroup;
  // Zero iterations makes both the timer and the transition endless, so neither goes away until
  // the owner of tasks() ends it. A scene that forgot to stop this widget would leave both in the
  // runtime's counts.
  void start() override {
    auto dot = engine::make<engine::Rect>(this, 10, 10);
    tasks().timer(
        100, [this] { ++ticks; }, 0);
    engine::TransitionParams spin;
    spin.rotation = 360;
    spin.time = 1000;
    spin.iterations = 0;
    tasks().to(dot, spin);
  }
  void stop() override {
    ++stops;
    WidgetGroup::stop();
  }
  int ticks = 0, stops = 0;
};

// The scene reports into this struct instead of into itself, so the numbers can still be read once
// the scene has been removed. startedAt stays -1 until startContent has run; rounds counts the
// first build and each go-on after a celebration.
struct Probe {
  engine::Ms startedAt = -1;
  int rounds = 0, instructionEnds = 0, continued = 0, viewTicks = 0;
  std::vector<std::string> phases;
};

// Holds only a reference to the probe, which therefore has to live longer than the scene. The
// hooks note when the base class calls them, and the content leaves long work behind on purpose.
class TestActivity : public ActivityScene {
 public:
  TestActivity(Services& s, ActivitySceneParams p, Probe& probe)
      : ActivityScene(s, std::move(p)), probe_(probe) {}

  // Builds the ticker without starting it: building and starting are separate steps, and
  // startContent relies on the ticker made here.
  void buildContent(const engine::SceneOptions&) override {
    ++probe_.rounds;
    ticker = addWidget(std::make_shared<Ticker>(services().engine.runtime()));
  }
  // Notes the moment of the start, then starts work with three different owners: the ticker's own
  // tasks, the scene's tasks and the view. The drift lasts 20000 ms and the view's timer has no
  // end, so both are still under way whenever a test leaves the scene.
  void startContent() override {
    engine::Runtime& rt = services().engine.runtime();
    probe_.startedAt = rt.now();
    ticker->start();
    // Work started straight on the runtime, owned by the scene's tasks and by its view.
    auto cloud = engine::make<engine::Rect>(&content(), 40, 20);
    engine::TransitionParams drift;
    drift.x = 900;
    drift.time = 20000;
    rt.to(cloud, drift, tasks());
    rt.performWithDelay(
        100, [this] { ++probe_.viewTicks; }, 0, view);
    playInstruction("spelling_instruction",
                    [this](const engine::SoundCompletion&) { ++probe_.instructionEnds; });
  }
  // Shares one list with stopContent, so a test can compare the order of the calls as well as
  // their number.
  void onShow(engine::ScenePhase phase, const engine::SceneOptions&) override {
    probe_.phases.push_back(std::string("show ") + engine::phaseName(phase));
  }
  void stopContent() override { probe_.phases.push_back("stopContent"); }

  // A won round, the way a learning activity ends one: a moment's wait, then the celebration.
  void winRound(engine::Ms wait) {
    // The wait itself belongs to the scene's tasks, so leaving during it cancels the celebration
    // before it begins. The callback only counts a round; it does not build content again.
    tasks().timer(wait, [this] { celebrateThenNextRound([this] { ++probe_.rounds; }); });
  }
  std::shared_ptr<Ticker> ticker;

 private:
  Probe& probe_;
};

constexpr const char* kSpelling = "scene.SpellingPlayActivity";  // starts from the menu
constexpr const char* kTracing = "scene.TracingActivity";        // has a level map

// Registers the test activity under the names of two real scenes, so that the app's own ways of
// opening a game lead to it. The factory keeps its own copy of the parameters because it runs
// after the constructor has returned. It also keeps the fixture's address, so a fixture must stay
// where it was made.
struct Fixture {
  explicit Fixture(ActivitySceneParams params = {}) : h(options()) {
    for (const char* name : {kSpelling, kTracing})
      h.scenes().registerScene(
          name, [this, params] { return std::make_unique<TestActivity>(h.s(), params, probe); });
    h.scenes().registerScene("test.Elsewhere", [] { return std::make_unique<engine::Scene>(); });
    h.toMenu();
  }
  // Static because it supplies the argument for h while the fixture is still being constructed.
  static apptest::HarnessOptions options() {
    apptest::HarnessOptions o;
    o.catalogue = apptest::catalogue({{"abc_game", {"abc_spelling_game", "abc_trace_game"}}}, 3);
    return o;
  }
  // Null when the scene does not exist or is of another type, hence the assertion after each
  // lookup that is then used.
  TestActivity* activity(const char* name = kSpelling) {
    return dynamic_cast<TestActivity*>(h.scenes().getScene(name));
  }
  engine::Runtime& rt() { return h.engine->runtime(); }
  int level(const std::string& id) { return h.s().GAMESLIST->getGameById(id)->getCurrentLevel(); }
  Probe probe;  // outlives the scenes, which the harness drops
  Harness h;
};

}  // namespace

TEST(ActivityScene, ContentStartsWhereTheScreenSays) {
  struct Case {
    ContentStart at;
    engine::Ms delay;
    engine::Ms expected;  // after the 400 ms fade began
  };
  // The delay counts from the chosen phase: with OnShowDid and 1500 the fade takes 400 ms first,
  // so content starts at 400 + 1500 = 1900. Advancing by 2500 passes even that latest start.
  for (const Case& c : {Case{ContentStart::OnCreate, 0, 0}, Case{ContentStart::OnShowWill, 0, 0},
                        Case{ContentStart::OnShowDid, 0, 400}, Case{ContentStart::OnShowDid, 1500, 1900}}) {
    ActivitySceneParams p;
    p.contentStarts = c.at;
    p.startDelay = c.delay;
    Fixture f(p);
    engine::Ms t0 = f.rt().now();
    f.h.s().GameController->openFromMenu(1, 1);  // abc_spelling_game, with a 400 ms fade
    f.h.advance(2500);
    ASSERT_NE(f.activity(), nullptr);
    EXPECT_EQ(f.probe.startedAt - t0, c.expected);
    EXPECT_EQ(f.probe.rounds, 1);
    EXPECT_EQ(f.probe.phases, (std::vector<std::string>{"show will", "show did"}));
  }
}

TEST(ActivityScene, HiddenMidCelebrationLeavesNothingRunning) {
  Fixture f;
  f.h.scenes().gotoScene("test.Elsewhere");
  f.h.advance(100);
  // The baseline is taken on an empty scene, and the test returns to that same scene before it
  // compares, so the menu's own timers and transitions stay out of the sum.
  const size_t timers = f.rt().liveTimerCount(), transitions = f.rt().liveTransitionCount();

  f.h.s().GameController->openFromMenu(1, 1);  // abc_spelling_game, level 1
  f.h.advance(600);
  TestActivity* a = f.activity();
  ASSERT_NE(a, nullptr);
  EXPECT_GT(f.rt().liveTimerCount(), timers);
  a->winRound(300);
  // 300 ms of waiting and 3000 ms of celebration. The celebration needs 7400 ms to finish, so this
  // is well inside it, with its overlay, sounds and multitouch all active.
  f.h.advance(300 + 3000);
  ASSERT_NE(a->celebration(), nullptr);
  EXPECT_TRUE(f.h.engine->touch().multitouch());
  EXPECT_TRUE(f.h.audio().isPlaying(SoundController::kYay));
  EXPECT_TRUE(f.h.audio().isPlaying(SoundController::kNormal));

  f.h.s().GameController->goBackToFirstParentGame();
  f.h.advance(600);
  EXPECT_EQ(f.h.scene(), GameController::kMainMenu);
  EXPECT_EQ(f.h.scenes().getScene(kSpelling), nullptr);  // removed, built anew next time
  f.h.scenes().gotoScene("test.Elsewhere");
  f.h.advance(100);
  EXPECT_EQ(f.rt().liveTimerCount(), timers);
  EXPECT_EQ(f.rt().liveTransitionCount(), transitions);
  EXPECT_FALSE(f.h.engine->touch().multitouch());
  EXPECT_FALSE(f.h.audio().isPlaying(SoundController::kYay));
  EXPECT_FALSE(f.h.audio().isPlaying(SoundController::kNormal));
  EXPECT_EQ(engine::findShownById(f.h.engine->stage(), "celebration_overlay"), nullptr);
  EXPECT_EQ(f.probe.instructionEnds, 0);  // the cut instruction's completion reached no one
  const int ticks = f.probe.viewTicks;
  EXPECT_GT(ticks, 0);
  // A surviving timer of 100 ms would add about a hundred ticks in this time, and a surviving
  // celebration would have reached its end.
  f.h.advance(10000);
  EXPECT_EQ(f.probe.viewTicks, ticks);  // the view's timer ended with the scene
  EXPECT_EQ(f.probe.rounds, 1);         // the celebration never went on to the next round
  EXPECT_EQ(f.level("abc_spelling_game"), 1);
}

TEST(ActivityScene, AWonRoundCelebratesThenBuildsTheNextInPlace) {
  Fixture f;
  f.h.tap("abc_spelling_game");
  f.h.advance(600);
  TestActivity* a = f.activity();
  ASSERT_NE(a, nullptr);
  a->winRound(500);
  // One millisecond short of the end: the wait of 500, then 7399 of the celebration's 7400. The
  // single millisecond that follows brings the next round and the raised level.
  f.h.advance(500 + 7399);
  EXPECT_EQ(f.probe.rounds, 1);
  f.h.advance(1);
  EXPECT_EQ(f.probe.rounds, 2);
  EXPECT_EQ(f.level("abc_spelling_game"), 2);
  EXPECT_FALSE(f.h.engine->touch().multitouch());
  EXPECT_EQ(f.h.scene(), kSpelling);
}

TEST(ActivityScene, HomeDuringTheCountdownCancelsTheCelebrationAndLeaves) {
  struct Case {
    const char* tap;
    HomeAction home;
    const char* scene;
    std::string leavesTo;
  };
  for (const Case& c :
       {Case{"abc_spelling_game", HomeAction::FirstParentGame, kSpelling, GameController::kMainMenu},
        Case{"abc_trace_game", HomeAction::GameplayBackScene, kTracing, "scene.PlayingLevelSelection"}}) {
    SCOPED_TRACE(c.scene);
    ActivitySceneParams p;
    p.home = c.home;
    Fixture f(p);
    f.h.tap(c.tap);
    f.h.advance(600);
    if (std::string(c.scene) == kTracing) {  // the map first, then its first level
      ASSERT_TRUE(f.h.tap("level_1"));
      f.h.advance(600);
    }
    TestActivity* a = f.activity(c.scene);
    ASSERT_NE(a, nullptr);
    a->winRound(1000);
    // Home is tapped halfway through the wait of 1000. The 10000 ms advanced afterwards would
    // cover the remaining wait and a whole celebration, so an uncancelled one would show up as a
    // second round and a higher level.
    f.h.advance(500);
    ASSERT_TRUE(f.h.tapAndSettle("home"));
    EXPECT_EQ(f.h.scene(), c.leavesTo);
    EXPECT_FALSE(f.h.audio().isPlaying(SoundController::kNormal));
    f.h.advance(10000);
    EXPECT_EQ(f.probe.rounds, 1);
    EXPECT_EQ(f.level(c.tap), 1);
    EXPECT_FALSE(f.h.engine->touch().multitouch());
  }
}
