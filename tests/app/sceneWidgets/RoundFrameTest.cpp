// The adventure frame with a member of the test's own: the scene's wiring to the navigation
// controller (one "next_Round" per round, then the menu, with catalogues of 1 and 3 levels),
// the gate, the first-round flag, and a stop that leaves nothing to fire, sound or report.

#include <gtest/gtest.h>

#include <sstream>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/AdventureScene.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/RoundController.hpp"
#include "engine/display/Image.hpp"
#include "engine/headless/Driver.hpp"
#include "support/AppHarness.hpp"

namespace {

// One piece and one target a round, the gate open 1000 ms after the build; the round is won 300 ms after the
// piece is accepted.
class ProbeController : public app::RoundController {
 public:
  static std::shared_ptr<ProbeController> init(const app::WidgetContext& c, app::RoundControllerDef d) {
    return std::shared_ptr<ProbeController>(new ProbeController(c, std::move(d)));
  }
  // With noRound set it reports and returns before any timer is set, so built stays 0. Otherwise
  // the first round comes 1000 ms later.
  void start() override {
    if (noRound) {
      reportNoRound();
      return;
    }
    playInstruction("welcome_to_the_road_trip");
    tasks().timer(1000, [this] { nextRound(); });
  }
  // The drag registrations are cleared before the images they refer to are removed. The timer in
  // start() calls this for the first round.
  void nextRound() override {
    ++built;
    // takeFirstRound() stands on the left so that it is called in every round; the other way
    // round, || would skip it once instructed is true.
    instructed = takeFirstRound() || instructed;
    drag_.clear();
    removeAllChildren();
    auto target = engine::make<engine::Image>(this, "assets/fish_match/basket/red.png", 250, 147);
    target->id = "probe_target";
    target->setPosition(200, 100);
    auto piece = engine::make<engine::Image>(this, "assets/fish_match/fish/red_fish.png", 150, 86);
    piece->id = "probe_piece";
    piece->setPosition(-200, -100);
    drag_.addTarget(target, "red");
    drag_.addPiece(piece, "red");
    tasks().timer(1000, [this] { setTouchState(true); });
  }
  int built = 0;
  bool instructed = false;
  // Static because the scene makes the controller itself, out of a test's reach before start()
  // reads the flag. It outlasts a test, so whoever sets it must reset it.
  static inline bool noRound = false;  // as a controller whose table is too short

 private:
  ProbeController(const app::WidgetContext& c, app::RoundControllerDef d)
      : RoundController(c, std::move(d)),
        drag_(c.touch, {.tolerance = 75,
                        .gateOpen = [this] { return touchOpen(); },
                        .onDrop = [this](app::DragPiece& p, app::DragTarget* t) { dropped(p, t); }}) {}
  // A null target means the drop was refused: the piece returns to its start and the gate reopens.
  // After a hit the gate stays shut until the next round's own timer, so a round cannot be won
  // twice.
  void dropped(app::DragPiece& p, app::DragTarget* t) {
    setTouchState(false);
    if (!t) {
      p.object->setPosition(p.startX, p.startY);
      setTouchState(true);
      return;
    }
    playSFX("correct");
    tasks().timer(300, [this] { reportNextRound(); });
  }
  void stopContent() override { drag_.cancel(); }
  app::DragToTarget drag_;
};

class ProbeScene : public app::AdventureScene {
 public:
  explicit ProbeScene(app::Services& s)
      : AdventureScene(s, {.background = "assets/fish_match/background.jpg"}) {}
  // Null if there is no controller or it is of another type. The raw pointer keeps nothing alive,
  // so it must not be used once the scene has let go of the controller.
  ProbeController* probe() const { return dynamic_cast<ProbeController*>(controller().get()); }

 protected:
  std::shared_ptr<app::RoundController> makeController(const app::WidgetContext& c,
                                                       app::RoundControllerDef d) override {
    return ProbeController::init(c, std::move(d));
  }
};

constexpr const char* kScene = "scene.Numbers.CarWashAdventure";

// The factory captures this, so a Fixture must stay where it was built. ProbeScene is registered
// under kScene before any test taps the game.
struct Fixture {
  explicit Fixture(int levels) : h(options(levels)) {
    h.scenes().registerScene(kScene, [this] { return std::make_unique<ProbeScene>(h.s()); });
    h.toMenu();
    h.quietMenu();
  }
  // Static because it runs in the initialiser list, before h exists.
  static apptest::HarnessOptions options(int levels) {
    apptest::HarnessOptions o;
    o.catalogue = apptest::catalogue({{"123_game", {"car_wash_game"}}}, levels);
    return o;
  }
  ProbeScene* scene() { return dynamic_cast<ProbeScene*>(h.scenes().getScene(kScene)); }
  // Returns what the driver printed. An empty string does not mean that the piece was accepted: a
  // drag against a shut gate gives one too.
  std::string run(const std::string& line) {
    std::ostringstream out;
    engine::HeadlessDriver d(*h.engine, out);
    return d.runLine(line);
  }
  apptest::Harness h;
};

}  // namespace

TEST(AdventureFrame, EachLevelIsOneRoundWithOneReportAndTheLastLeavesForTheMenu) {
  for (int levels : {1, 3}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Fixture f(levels);
    ASSERT_TRUE(f.h.tapAndSettle("car_wash_game"));
    ProbeScene* s = f.scene();
    ASSERT_NE(s, nullptr);
    ProbeController* c = s->probe();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->built, 0);  // the intro runs first
    // Long enough for the 1000 ms before the build and the 1000 ms before the gate opens, with 700
    // ms to spare.
    f.h.advance(2700);
    for (int round = 1; round <= levels; ++round) {
      ASSERT_EQ(c->built, round);
      ASSERT_EQ(f.run("dragid probe_piece probe_target 300"), "");
      // Just past the 300 ms between the accepted drop and the report.
      f.h.advance(320);
      EXPECT_EQ(c->roundsReported(), round);
      if (round == levels) break;  // the scene, and the controller with it, leave after the last
      f.h.advance(1100);
    }
    EXPECT_EQ(c->built, levels);
    EXPECT_TRUE(c->instructed);
    // The controller may go with its scene in the next step, so the raw pointer is given up first.
    c = nullptr;
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu"));
    EXPECT_EQ(f.scene(), nullptr);
    EXPECT_EQ(f.h.s().GAMESLIST->getGameById("car_wash_game")->getCurrentLevel(), levels);
  }
}

TEST(AdventureFrame, AClosedGateIgnoresTheDragAndAWrongDropSendsThePieceBack) {
  Fixture f(2);
  ASSERT_TRUE(f.h.tapAndSettle("car_wash_game"));
  ProbeController* c = f.scene()->probe();
  f.h.advance(1050);  // the round is built, its gate still shut
  ASSERT_EQ(c->built, 1);
  ASSERT_FALSE(c->touchOpen());
  EXPECT_EQ(f.run("dragid probe_piece probe_target 100"), "");
  // The gate opens 1000 ms after the build, which had already happened, so it is open by now.
  f.h.advance(1000);
  EXPECT_EQ(c->roundsReported(), 0);
  engine::DisplayObject* piece = f.h.find("probe_piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_FLOAT_EQ(piece->x, -200);
  ASSERT_TRUE(c->touchOpen());
  EXPECT_EQ(f.run("dragid probe_piece probe_target 100 0 200"), "");  // 200 below: refused
  // The miss of 200 exceeds the tolerance of 75, so dropped() got no target and put the piece back
  // at its start.
  EXPECT_FLOAT_EQ(piece->x, -200);
  EXPECT_TRUE(c->touchOpen());
}

TEST(AdventureFrame, HomeDuringTheRewardLeavesAtOnceWithNothingLeftUnderTheController) {
  Fixture f(3);
  engine::Runtime& rt = f.h.engine->runtime();
  ASSERT_TRUE(f.h.tapAndSettle("car_wash_game"));
  // Shared ownership keeps the controller alive after its scene has gone, so its state can still
  // be checked.
  std::shared_ptr<app::RoundController> c = f.scene()->controller();
  f.h.advance(2700);
  ASSERT_EQ(f.run("dragid probe_piece probe_target 100"), "");
  ASSERT_TRUE(f.h.tap("home"));  // within the 300 ms reward
  // Counted after the tap, so only sounds that start later would change the number.
  const size_t plays = f.h.audio().plays().size();
  f.h.advance(60000);
  EXPECT_EQ(f.h.scene(), "scene.MainScrollMenu");
  EXPECT_TRUE(c->stopped());
  EXPECT_EQ(c->roundsReported(), 0);
  EXPECT_EQ(f.h.audio().plays().size(), plays);
  EXPECT_EQ(rt.liveCountsUnder(*c).total(), 0u);
  EXPECT_EQ(c->tasks().live(), 0u);
  EXPECT_EQ(f.h.s().GAMESLIST->getGameById("car_wash_game")->getCurrentLevel(), 1);
}

TEST(AdventureFrame, AControllerThatCannotBuildARoundEndsTheVisitAtTheMenu) {
  Fixture f(3);
  ProbeController::noRound = true;
  const bool reached = f.h.tapAndSettle("car_wash_game") && f.h.advanceUntilScene("scene.MainScrollMenu");
  // Reset before the assertion, because a failing ASSERT_TRUE returns at once and would leave the
  // flag set for later tests.
  ProbeController::noRound = false;
  ASSERT_TRUE(reached);
  EXPECT_EQ(f.scene(), nullptr);
  EXPECT_EQ(f.h.s().GAMESLIST->getGameById("car_wash_game")->getCurrentLevel(), 1);
}
