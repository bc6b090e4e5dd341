/*
 * Plays the app through its harness on a virtual clock and checks the roads between screens: from
 * a menu thumbnail to a level scene or a level map, onward after a won round, back home, and from
 * the splash by a deep link. Results are read from the current scene, the depth and parent in the
 * games list, the saved gameslist.txt, the background volume and the alerts. The test catalogue
 * shares one activity between two categories and leaves a gap in the order, so that mixing up sort
 * with row, or the first parent with the last, shows up as a failure.
 */
#include <gtest/gtest.h>

#include "app/game/ActivityRecord.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/display/Text.hpp"
#include "support/AppHarness.hpp"

using apptest::Harness;
using apptest::HarnessOptions;

namespace {

// abc_spelling_game is listed by two categories; the order names an id that is not shown
// before 123_game, whose sort (3) is then not its row (2).
nlohmann::json twoCategories(bool comingSoon = false) {
  auto c = apptest::catalogue({{"abc_game", {"abc_spelling_game", "abc_trace_game", "colour_drawing_game"}},
                               {"123_game", {"123_trace_game", "abc_spelling_game"}}},
                              5, {"abc_game", "made_up_game", "123_game"});
  if (comingSoon)
    for (const char* id : {"abc_spelling_game", "abc_trace_game", "colour_drawing_game", "123_trace_game"})
      c["games"][id]["coming_soon"] = true;
  return c;
}

HarnessOptions options(bool comingSoon = false) {
  HarnessOptions o;
  o.catalogue = twoCategories(comingSoon);
  return o;
}

// Records what a scene was opened with.
struct Opened {
  std::string scene;
  nlohmann::json params;
};
// Stands in for a real screen and builds nothing, not even a home button. The log belongs to the
// test and is held by reference, so the entries remain after the scene is gone.
class ProbeScene : public engine::Scene {
 public:
  explicit ProbeScene(std::vector<Opened>& log) : log_(log) {}
  void show(engine::ScenePhase p, const engine::SceneOptions& o) override {
    // Only the Will phase is recorded, so one opening adds one entry whatever other phases follow.
    if (p == engine::ScenePhase::Will) log_.push_back({name(), o.params});
  }

 private:
  std::vector<Opened>& log_;
};

// How long the next scene change lasts, in ms (to a frame).
engine::Ms measureChange(Harness& h, const std::function<void()>& start) {
  // The action runs first and the state is checked before any time passes, so a change that begins
  // at once is timed from its very start.
  start();
  engine::Ms t0 = -1;
  // Waits at most 400 steps of 5 ms, 2000 ms in all, for a change to begin. If none does, t0 stays
  // -1 and so does the result.
  for (int i = 0; i < 400 && t0 < 0; ++i) {
    if (h.scenes().transitioning()) t0 = h.engine->runtime().now();
    h.advance(5);
  }
  while (h.scenes().transitioning()) h.advance(5);
  return t0 < 0 ? -1 : h.engine->runtime().now() - t0;
}

std::string label(Harness& h) {
  // A missing label and an object that is not a text both end as a null pointer here, and so as an
  // empty string.
  auto* t = dynamic_cast<engine::Text*>(engine::findShownById(h.engine->stage(), "activity_label"));
  return t ? t->text() : "";
}

// Reads the file rather than the live list, so it shows what has really been saved at that moment;
// -1 means the id has no record there.
int savedLevel(Harness& h, const std::string& id) {
  auto saved = nlohmann::json::parse(testsupport::readText(h.docs() / "gameslist.txt"));
  for (auto& g : saved)
    if (g["id"] == id) return g["levelIndex"];
  return -1;
}

}  // namespace

// Covers both roads from the menu: abc_spelling_game opens its level scene directly, while the
// other two open a level map first.
TEST(Navigation, MenuTapsOpenTheLevelSceneOrTheLevelMap) {
  Harness h(options());
  // Probes are registered under the two map scenes' names before the menu opens, so the taps below
  // reach them and their opening parameters can be compared.
  std::vector<Opened> opened;
  for (const char* name : {"scene.PlayingLevelSelection", "scene.Colors.ColorDrawingLevelSelection"})
    h.scenes().registerScene(name, [&opened] { return std::make_unique<ProbeScene>(opened); });
  h.toMenu();

  EXPECT_EQ(measureChange(h, [&] { h.tap("abc_spelling_game"); }), 400);
  EXPECT_EQ(h.scene(), "scene.SpellingPlayActivity");
  EXPECT_EQ(h.s().GameController->getCurrentGame()->getId(), "abc_spelling_game");
  EXPECT_EQ(h.s().GameController->getCurrentGame()->getCurrentLevel(), 1);
  // Background music drops to 0.1 inside an activity and returns to 0.4 on the menu.
  EXPECT_FLOAT_EQ(h.s().soundController->bgVolumeValue(), 0.1f);
  EXPECT_EQ(h.s().GAMESLIST->depth(), 1);
  // Listed twice, the id names the later row's thumbnail, the topmost one.
  EXPECT_EQ(h.s().GAMESLIST->getParentGame()->getId(), "123_game");
  EXPECT_TRUE(h.tapAndSettle("home"));
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  EXPECT_FLOAT_EQ(h.s().soundController->bgVolumeValue(), 0.4f);  // the menu came back

  h.tapAndSettle("abc_trace_game");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scene, "scene.PlayingLevelSelection");
  // The two maps are opened differently: the general one is told to show the next-content
  // animation, the drawing one gets an empty object.
  EXPECT_EQ(opened[0].params, nlohmann::json({{"showNextContentAnimation", true}}));
  // The probe has no home control to tap, so the way back goes through the controller.
  h.s().GameController->goBackToFirstParentGame();
  h.advance(600);
  h.tapAndSettle("colour_drawing_game");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].scene, "scene.Colors.ColorDrawingLevelSelection");
  EXPECT_EQ(opened[1].params, nlohmann::json::object());
  EXPECT_EQ(h.s().GameController->getCurrentGame()->getId(), "colour_drawing_game");
}

// From level 3 of 5 the continuation gets level 4; from the last level there is no continuation,
// only the return to the menu.
TEST(Navigation, GotoNextOnADirectActivity) {
  Harness h(options());
  h.toMenu();
  h.tapAndSettle("abc_spelling_game");
  auto g = h.s().GameController->getCurrentGame();
  g->setCurrentLevel(3);
  std::vector<int> seen;  // the level, and the saved level, when the continuation ran
  // The continuation reads the file itself, so the second 4 proves that the new level is saved
  // before the caller is told to go on.
  h.s().GameController->gotoNext([&](bool ok) {
    EXPECT_TRUE(ok);
    seen = {g->getCurrentLevel(), savedLevel(h, "abc_spelling_game")};
  });
  EXPECT_EQ(seen, (std::vector<int>{4, 4}));  // called before gotoNext returned
  g->setCurrentLevel(5);
  bool called = false;
  h.s().GameController->gotoNext([&](bool) { called = true; });
  h.advance(600);
  EXPECT_FALSE(called);
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  // Finishing the last level does not wrap round or run past the end: the activity stays at 5.
  EXPECT_EQ(g->getCurrentLevel(), 5);
}

TEST(Navigation, GotoNextOnAMapActivityReturnsToTheMap) {
  Harness h(options());
  // The stand-in screen with its "win round" control, in place of the tracing screen.
  h.scenes().registerScene("scene.TracingActivity", [&h] { return app::standInActivity(h.s()); });
  h.toMenu();
  h.tapAndSettle("abc_trace_game");
  EXPECT_EQ(h.scene(), "scene.PlayingLevelSelection");
  EXPECT_TRUE(h.tapAndSettle("level_3"));
  EXPECT_EQ(h.scene(), "scene.TracingActivity");
  EXPECT_EQ(label(h), "abc_trace_game level 3");
  EXPECT_FLOAT_EQ(h.s().soundController->bgVolumeValue(), 0.1f);
  EXPECT_TRUE(h.tap("win_round"));  // the continuation builds level 4 in place
  EXPECT_EQ(h.scene(), "scene.TracingActivity");
  EXPECT_EQ(label(h), "abc_trace_game level 4");
  EXPECT_EQ(savedLevel(h, "abc_trace_game"), 4);
  // A plain tap is enough because the next level is built within the tap, with no scene change to
  // wait for.
  h.tap("win_round");
  EXPECT_EQ(label(h), "abc_trace_game level 5");
  h.tapAndSettle("win_round");  // the last level: back to the map, the category still pushed
  EXPECT_EQ(h.scene(), "scene.PlayingLevelSelection");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 1);
  EXPECT_EQ(h.s().GameController->getCurrentGame()->getCurrentLevel(), 5);
  // The level scene's home goes to the map too; the map's home to the menu.
  h.tapAndSettle("level_2");
  h.tapAndSettle("home");
  EXPECT_EQ(h.scene(), "scene.PlayingLevelSelection");
  h.tapAndSettle("home");
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
}

// Every activity is marked as coming soon, so each tap must raise an alert, keep the menu on
// screen and leave nothing pushed on the stack, whether the road is direct or goes through a map.
TEST(Navigation, ComingSoonStopsEveryRoadIntoAnActivity) {
  Harness h(options(true));
  h.toMenu();
  h.tapAndSettle("abc_spelling_game");  // opens directly, without a level map
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  ASSERT_TRUE(h.native().openAlert());
  // Dismisses the first alert before the next activity is tried.
  EXPECT_TRUE(h.native().pressAlertButton(0));
  h.tapAndSettle("abc_trace_game");
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  auto alert = h.native().openAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->request.title, "Coming Soon!");
  EXPECT_EQ(alert->request.buttons, (std::vector<std::string>{"OK"}));
  // The menu still opens the next tap.
  h.tapAndSettle("123_trace_game");
  // One alert for each of the three taps, the dismissed one included.
  EXPECT_EQ(h.native().alerts().size(), 3u);
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
}

// Each case starts a fresh app with an activity name in place and lets the splash choose the first
// screen. An empty, unknown or coming-soon name falls back to the menu with a 300 ms fade; a
// playable one opens its own scene in 400 ms with its category pushed.
TEST(Navigation, DeepLinksFromTheSplash) {
  struct Case {
    std::string id;
    bool comingSoon;
    std::string scene;
    engine::Ms fade;
    std::string category;  // the pushed category, "" for none
    bool musicStarted;
  };
  const Case cases[] = {
      {"", false, "scene.MainScrollMenu", 300, "", false},
      {"no_such_game", false, "scene.MainScrollMenu", 300, "", false},
      // Listed by two shown categories: the later one in menu order.
      {"abc_spelling_game", false, "scene.SpellingPlayActivity", 400, "123_game", true},
      // Its category's sort (3) is not its row (2).
      {"123_trace_game", false, "scene.PlayingLevelSelection", 400, "123_game", false},
      {"abc_spelling_game", true, "scene.MainScrollMenu", 300, "", false},
      // After the alert, the menu rather than a splash that stays for ever.
      {"abc_trace_game", true, "scene.MainScrollMenu", 300, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + (c.comingSoon ? " (coming soon)" : ""));
    Harness h(options(c.comingSoon));
    // Set before the clock first moves, so the name is already there when the splash decides where
    // to go.
    h.s().urlActivityName = c.id;
    h.advance(4000);
    // Forgets what has sounded so far, so that only background music started from here on is
    // counted.
    h.audio().clear();
    // Nothing is triggered here: the splash leaves by itself, and the helper waits for that. With
    // the 4000 ms already passed, the change has to begin by about 6000 ms.
    engine::Ms fade = measureChange(h, [] {});
    h.advance(600);
    EXPECT_EQ(h.scene(), c.scene);
    EXPECT_NEAR(fade, c.fade, 40);
    auto parent = h.s().GAMESLIST->getParentGame();
    EXPECT_EQ(parent ? parent->getId() : "", c.category);
    if (!c.category.empty()) {
      EXPECT_EQ(h.s().GameController->getCurrentGame()->getId(), c.id);
    }
    bool music = false;
    for (auto& p : h.audio().plays()) music = music || p.channel == app::SoundController::kBackground;
    // Music is compared only when an activity was reached: a level scene starts it, a level map
    // does not. On the menu the table's value is not checked.
    if (c.scene != "scene.MainScrollMenu") {
      EXPECT_EQ(music, c.musicStarted);
    }
    if (c.musicStarted) {
      EXPECT_FLOAT_EQ(h.s().soundController->bgVolumeValue(), 0.1f);
    }
    // Nobody presses the alert's button in this test, so a coming-soon case must still have it
    // open over the menu, and no other case may have one.
    EXPECT_EQ(h.native().openAlert().has_value(), c.comingSoon && c.scene == "scene.MainScrollMenu");
  }
}

TEST(Navigation, ParentLookupsForDeepLinks) {
  Harness h(options());
  auto& gc = *h.s().GameController;
  // With two categories listing the activity, the later one in menu order wins, the same parent
  // that a tap on the menu gives.
  EXPECT_EQ(gc.getParentGameName("abc_spelling_game"), "123_game");
  EXPECT_EQ(gc.getParentGameName("abc_trace_game"), "abc_game");
  EXPECT_FALSE(gc.getParentGameName(""));
  EXPECT_FALSE(gc.getParentGameName("nothing"));
  // The pair is the category's sort and the activity's place among its levels, counted from 1:
  // 123_game has sort 3 and lists abc_spelling_game second, so (3, 2).
  EXPECT_EQ(gc.getParentAndSubGameIndex("123_game", "abc_spelling_game"), std::make_pair(3, 2));
  // A known category that does not list the activity keeps its sort and gives 0 for the place.
  EXPECT_EQ(gc.getParentAndSubGameIndex("abc_game", "123_trace_game"), std::make_pair(1, 0));
  EXPECT_EQ(gc.getParentAndSubGameIndex("", "abc_spelling_game"), std::make_pair(0, 0));
  // Being named in the order is not enough: made_up_game gets no row, so both numbers are 0.
  EXPECT_EQ(gc.getParentAndSubGameIndex("made_up_game", "x"), std::make_pair(0, 0));
}
