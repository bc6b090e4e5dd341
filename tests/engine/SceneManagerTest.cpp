/*
 * Checks in which order SceneManager calls the phases of a scene, and how fades, overlays, touches
 * and failures fit around them. The fixture registers factories for LoggingScene, which writes
 * each phase to a shared log; a test empties the log with take() and compares the whole sequence.
 * A hook runs inside the phase just logged, so a test can ask for a change or a removal while
 * another is under way. Fades move on as the test advances the runtime.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/scene/SceneManager.hpp"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// A scene that logs its phases and holds one button; hooks let a test act inside a phase.
class LoggingScene : public Scene {
 public:
  LoggingScene(Lines& log, std::function<void(LoggingScene&, const std::string&)> hook)
      : log_(log), hook_(std::move(hook)) {}
  void create(const SceneOptions&) override {
    button = make<Rect>(view.get(), 200, 100);
    button->setPosition(480, 320);
    // Counts a press when the touch ends. Returning true for every phase claims the whole touch
    // for this button.
    button->addTouchListener([this](const TouchEvent& e) {
      if (e.phase == TouchEvent::Ended) {
        ++presses;
        if (hook_) hook_(*this, "press");
      }
      return true;
    });
    note("create");
  }
  void show(ScenePhase p, const SceneOptions& o) override {
    // Stored before the note, so that a hook acting in this phase already sees the new parameters.
    lastParams = o.params;
    note(std::string("show ") + phaseName(p));
  }
  void hide(ScenePhase p) override { note(std::string("hide ") + phaseName(p)); }
  void destroy() override { note("destroy"); }

  std::shared_ptr<Rect> button;
  int presses = 0;
  nlohmann::json lastParams;

 private:
  void note(const std::string& what) {
    // Logged before the hook runs: whatever phases the hook sets off come after this line, and the
    // line stays even if the hook throws.
    log_.push_back(name() + ":" + what);
    if (hook_) hook_(*this, what);
  }
  Lines& log_;
  std::function<void(LoggingScene&, const std::string&)> hook_;
};

struct SceneFixture : ::testing::Test {
  static EngineOptions options() {
    EngineOptions o;
    o.headless = true;
    o.width = 480;
    o.height = 320;  // content 960 x 640
    return o;
  }
  Files files{{}, {}};
  // Members are built in the order they are declared: the files before the engine that takes them,
  // and the engine before the reference to its scene manager.
  Engine e{options(), files};
  SceneManager& scenes = e.scenes();
  Lines log;

  void add(const std::string& name, std::function<void(LoggingScene&, const std::string&)> hook = {}) {
    // The hook is captured by value because the factory runs after add() has returned, and again
    // when a removed scene is built anew.
    scenes.registerScene(name, [this, hook] { return std::make_unique<LoggingScene>(log, hook); });
  }
  // Gives null both for a name with no scene at present and for a scene of another type.
  LoggingScene* scene(const std::string& name) { return dynamic_cast<LoggingScene*>(scenes.getScene(name)); }
  // Hands over the lines and leaves the log empty, so each comparison covers just what happened
  // since the last one.
  Lines take() { return std::exchange(log, {}); }
  SceneOptions fade(Ms time) {
    SceneOptions o;
    o.effect = "fade";
    o.time = time;
    return o;
  }
};

}  // namespace

TEST_F(SceneFixture, AChangeRunsThePhasesInOrderAroundAFadeOfHalfTheTimeEach) {
  add("A");
  add("B");
  ASSERT_TRUE(scenes.gotoScene("A"));
  // Without an effect the change is complete when gotoScene returns, and as there was no scene
  // before, nothing is hidden.
  EXPECT_EQ(take(), (Lines{"A:create", "A:show will", "A:show did"}));
  EXPECT_EQ(scenes.currentSceneName(), "A");
  EXPECT_FALSE(scenes.transitioning());

  SceneOptions o = fade(400);
  o.params = {{"level", 3}};
  scenes.gotoScene("B", o);
  EXPECT_EQ(take(), (Lines{"B:create", "A:hide will", "B:show will"}));
  EXPECT_TRUE(scenes.transitioning());
  // The new scene counts as current from the start of the fade, not from its end.
  EXPECT_EQ(scenes.currentSceneName(), "B");
  EXPECT_EQ(scene("B")->lastParams["level"], 3);
  Group& a = *scene("A")->view;
  Group& b = *scene("B")->view;

  e.runtime().advance(100);  // a quarter of the way: the old scene is half faded
  EXPECT_NEAR(a.alpha, 0.5f, 0.1f);
  EXPECT_EQ(b.alpha, 0.0f);
  // At 300 of 400 ms the first half has taken the old scene to 0, and the new one is 100 ms into
  // its own 200.
  e.runtime().advance(200);  // three quarters: the new scene is half in
  EXPECT_EQ(a.alpha, 0.0f);
  EXPECT_NEAR(b.alpha, 0.5f, 0.1f);
  EXPECT_TRUE(take().empty());
  // Brings the total to 434, which is 34 ms past the end and so more than one frame of about 33.
  e.runtime().advance(134);
  EXPECT_EQ(take(), (Lines{"A:hide did", "B:show did"}));
  EXPECT_FALSE(scenes.transitioning());
  EXPECT_FALSE(a.isVisible);
  EXPECT_EQ(a.alpha, 1.0f);  // ready to show again
  EXPECT_TRUE(b.isVisible);
  EXPECT_EQ(b.alpha, 1.0f);

  // Coming back reuses the kept scene: no second create.
  scenes.gotoScene("A");
  EXPECT_EQ(take(), (Lines{"B:hide will", "A:show will", "B:hide did", "A:show did"}));
  // Going to the current scene does nothing.
  scenes.gotoScene("A");
  EXPECT_TRUE(take().empty());
}

TEST_F(SceneFixture, AChangeAskedForDuringAFadeWaitsForItsEnd) {
  add("A");
  add("B", [this](LoggingScene&, const std::string& what) {
    // Asked for inside a phase of a running change, so it has to be kept: C is not even created
    // until B has had its "show did".
    if (what == "show will") scenes.gotoScene("C");
  });
  add("C");
  scenes.gotoScene("A");
  take();
  scenes.gotoScene("B", fade(400));
  EXPECT_EQ(take(), (Lines{"B:create", "A:hide will", "B:show will"}));
  // One advance covers both changes: the fade ends at 400, then the waiting change to C, which has
  // no effect, runs through at once.
  e.runtime().advance(450);
  EXPECT_EQ(take(), (Lines{"A:hide did", "B:show did", "C:create", "B:hide will", "C:show will", "B:hide did",
                           "C:show did"}));
  EXPECT_EQ(scenes.currentSceneName(), "C");
}

TEST_F(SceneFixture, ASceneThatRemovesItselfWhenHiddenIsDestroyedAfterTheChangeAndBuiltAnew) {
  add("A");
  add("Level", [this](LoggingScene& s, const std::string& what) {
    // The scene removes itself while the manager is still in the middle of the change, so
    // "destroy" comes only after the new scene's "show did".
    if (what == "hide did") scenes.removeScene(s.name());
  });
  scenes.gotoScene("A");
  scenes.gotoScene("Level");
  // Holding the view keeps it readable after its scene is gone, so the test can see that it was
  // removed from the stage.
  GroupPtr levelView = scene("Level")->view;
  take();
  scenes.gotoScene("A", fade(200));
  e.runtime().advance(250);
  EXPECT_EQ(take(),
            (Lines{"Level:hide will", "A:show will", "Level:hide did", "A:show did", "Level:destroy"}));
  EXPECT_EQ(scenes.getScene("Level"), nullptr);
  EXPECT_TRUE(levelView->removed());
  EXPECT_EQ(scenes.layer().indexOf(levelView.get()), -1);

  // Removing a scene drops the instance but not its registration, so going there again runs
  // "create" once more.
  scenes.gotoScene("Level");
  EXPECT_EQ(take(),
            (Lines{"Level:create", "A:hide will", "Level:show will", "A:hide did", "Level:show did"}));
}

// A teardown that forgets its scenes during a fade destroys them now, while what they were built
// on still stands, rather than at the end of a change that may outlive it.
TEST_F(SceneFixture, ForgettingScenesDuringAFadeDestroysThemAtOnce) {
  add("A");
  add("B");
  scenes.gotoScene("A");
  scenes.gotoScene("B", fade(400));
  e.runtime().advance(100);
  take();
  // Forgetting A first brings the fade to its end, so both scenes get their closing phases before
  // either is destroyed; B goes with the second call although it is current.
  scenes.unregisterScene("A");
  scenes.unregisterScene("B");
  EXPECT_EQ(take(), (Lines{"A:hide did", "B:show did", "A:destroy", "B:destroy"}));
  EXPECT_FALSE(scenes.transitioning());
  EXPECT_EQ(scenes.getScene("A"), nullptr);
  EXPECT_EQ(scenes.getScene("B"), nullptr);
  e.runtime().advance(1000);
  EXPECT_TRUE(take().empty());
}

TEST_F(SceneFixture, RemoveHiddenKeepsTheCurrentSceneAndRemovingTheCurrentLeavesNone) {
  for (auto n : {"A", "B", "C"}) add(n);
  for (auto n : {"A", "B", "C"}) scenes.gotoScene(n);
  take();
  scenes.removeHidden();
  EXPECT_EQ(take(), (Lines{"A:destroy", "B:destroy"}));
  EXPECT_EQ(scenes.getScene("A"), nullptr);
  EXPECT_NE(scenes.getScene("C"), nullptr);
  // The views of A and B have left the layer with their scenes.
  EXPECT_EQ(scenes.layer().numChildren(), 1u);

  scenes.removeScene("C");
  // Removing the current scene destroys it without any hide phases.
  EXPECT_EQ(take(), (Lines{"C:destroy"}));
  EXPECT_EQ(scenes.currentScene(), nullptr);
  EXPECT_EQ(scenes.statusLines(), (Lines{"scene: none"}));
  scenes.removeScene("C");  // twice, or a name never made: nothing
  scenes.removeScene("nothing");
  EXPECT_TRUE(take().empty());
}

TEST_F(SceneFixture, TouchesDuringAFadeAreSwallowedSoASecondTapStartsNoSecondChange) {
  int changes = 0;
  add("Menu", [&](LoggingScene&, const std::string& what) {
    if (what == "press") {
      ++changes;
      // Runs inside the handling of the tap that starts the change, so the fade begins while a
      // touch is still being delivered.
      scenes.gotoScene("Activity", fade(400));
    }
  });
  add("Activity");
  scenes.gotoScene("Menu");
  e.touch().tap(480, 320);
  EXPECT_EQ(changes, 1);
  e.runtime().advance(200);
  e.touch().tap(480, 320);                        // mid-fade: neither scene sees it
  e.touch().inject(TouchEvent::Began, 480, 320);  // begins mid-fade, ends after it
  e.runtime().advance(250);
  // The fade ended at 400 and this arrives at 450, when touches are open again; a touch that began
  // while they were blocked must still not count as a press.
  e.touch().inject(TouchEvent::Ended, 480, 320);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(scene("Menu")->presses, 1);
  EXPECT_EQ(scene("Activity")->presses, 0);
  EXPECT_FALSE(e.touch().blocked());
  e.touch().tap(480, 320);
  EXPECT_EQ(scene("Activity")->presses, 1);
}

TEST_F(SceneFixture, AnOverlayTakesEveryTouchUntilHiddenAndTheSceneBelowGetsNoPhases) {
  add("Doodle");
  add("History", [this](LoggingScene& s, const std::string& what) {
    // The overlay's button covers 430 to 530 across and the one below 380 to 580, so a touch at
    // 560 meets only the lower one.
    if (what == "create") s.button->setSize(100, 100);  // smaller than the scene's button below
    if (what == "hide did") scenes.removeScene(s.name());
  });
  scenes.gotoScene("Doodle");
  take();
  ASSERT_TRUE(scenes.showOverlay("History", fade(200)));
  EXPECT_EQ(take(), (Lines{"History:create", "History:show will"}));
  EXPECT_EQ(scenes.overlayName(), "History");
  e.touch().tap(480, 320);  // mid-fade
  e.runtime().advance(250);
  EXPECT_EQ(take(), (Lines{"History:show did"}));
  EXPECT_EQ(scene("History")->presses, 0);

  e.touch().tap(560, 320);  // on the doodle screen's button, outside the overlay's own
  // The overlay holds back touches beside its button too; were they let through, the scene below
  // would count one here.
  EXPECT_EQ(scene("Doodle")->presses, 0);
  e.touch().tap(480, 320);
  EXPECT_EQ(scene("History")->presses, 1);
  EXPECT_EQ(scenes.statusLines(), (Lines{"scene: Doodle", "overlay: History"}));

  scenes.hideOverlay("fade", 200);
  EXPECT_EQ(take(), (Lines{"History:hide will"}));
  e.runtime().advance(250);
  EXPECT_EQ(take(), (Lines{"History:hide did", "History:destroy"}));
  EXPECT_EQ(scenes.overlayName(), "");
  e.touch().tap(560, 320);
  EXPECT_EQ(scene("Doodle")->presses, 1);

  // Going to another scene while an overlay shows hides the overlay first.
  add("Menu");
  scenes.showOverlay("History");
  take();
  // The overlay gets both hide phases before the new scene is created. It removes itself in the
  // second, but its "destroy" waits until the scene change is over.
  scenes.gotoScene("Menu");
  EXPECT_EQ(take(), (Lines{"History:hide will", "History:hide did", "Menu:create", "Doodle:hide will",
                           "Menu:show will", "Doodle:hide did", "Menu:show did", "History:destroy"}));
  EXPECT_EQ(scenes.statusLines(), (Lines{"scene: Menu"}));
}

TEST_F(SceneFixture, BadScenesAndNamesLeaveTheManagerWorking) {
  std::vector<std::string> errors;
  e.runtime().setErrorHandler([&](const std::string& m, const std::string&) { errors.push_back(m); });
  add("A");
  add("Broken", [](LoggingScene&, const std::string& what) {
    if (what == "show will") throw std::runtime_error("show failed");
  });
  // A factory may return nothing: going there leaves A current and logs no phase.
  scenes.registerScene("Null", [] { return std::unique_ptr<Scene>(); });
  scenes.gotoScene("A");
  take();

  EXPECT_FALSE(scenes.gotoScene("Missing"));
  EXPECT_FALSE(scenes.showOverlay("Missing"));
  scenes.gotoScene("Null");
  EXPECT_EQ(scenes.currentSceneName(), "A");
  EXPECT_TRUE(take().empty());

  scenes.gotoScene("Broken", fade(200));
  // The phase that threw does not stop the fade: it runs to its end and opens touches again, and
  // the message reaches the runtime's error handler.
  e.runtime().advance(250);
  EXPECT_EQ(errors, (Lines{"show failed"}));
  EXPECT_EQ(scenes.currentSceneName(), "Broken");
  EXPECT_FALSE(scenes.transitioning());
  EXPECT_FALSE(e.touch().blocked());
}

TEST(SceneDriver, TheSceneLineNamesTheCurrentSceneAndTheOverlay) {
  EngineOptions o;
  o.headless = true;
  o.width = 480;
  o.height = 320;
  Files files{{}, {}};
  Engine e(o, files);
  std::ostringstream out;
  HeadlessDriver d(e, out);
  EXPECT_EQ(d.runLine("scene"), "");
  auto popup = make<Rect>(&e.stage(), 10, 10);  // an app overlay put on the stage early
  SceneManager& scenes = e.scenes();
  // The popup was added before any scene was registered, yet the scene layer is still the lowest
  // child, so scenes are drawn beneath it.
  EXPECT_EQ(e.stage().child(0).get(), &scenes.layer());  // scenes stay below it
  scenes.registerScene("scene.Splash", [] { return std::make_unique<Scene>(); });
  scenes.registerScene("scene.Stories.AIDoodleHistory", [] { return std::make_unique<Scene>(); });
  scenes.gotoScene("scene.Splash");
  EXPECT_EQ(d.runLine("scene"), "");
  scenes.showOverlay("scene.Stories.AIDoodleHistory");
  EXPECT_EQ(d.runLine("scene"), "");
  // The stream collects the answers of all three calls; with an overlay showing, the scene line is
  // followed by a line for the overlay.
  EXPECT_EQ(
      out.str(),
      "scene: none\nscene: scene.Splash\nscene: scene.Splash\noverlay: scene.Stories.AIDoodleHistory\n");
}
