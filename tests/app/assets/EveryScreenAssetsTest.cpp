// Opens every screen of the app on the real road, draws each one, and fails on any picture,
// sound or font the engine reports missing: the generated assets must cover what every screen
// names. (A user's own asset pack may lack files; the engine's placeholder stays for those.)

#include <gtest/gtest.h>

#include <sstream>

#include "app/game/NavigationParameters.hpp"
#include "app/scene/Fun/FunPuzzleActivity.hpp"
#include "app/scene/ParentsGuide.hpp"
#include "app/sceneWidgets/FunPuzzle/PuzzleModeConfig.hpp"
#include "engine/headless/Driver.hpp"
#include "support/AppHarness.hpp"
#include "support/MissingAssets.hpp"

using apptest::Harness;
namespace nav = app::NavigationParameters;

namespace {
// Draws what shows now, at a few moments of its animations.
void drawNow(Harness& h, int frames = 3) {
  for (int i = 0; i < frames; ++i) {
    h.engine->render();
    h.advance(400);
  }
}
}  // namespace

TEST(EveryScreenAssets, SplashMenuGateParentsAndEveryActivityDrawWithNothingMissing) {
  Harness h;
  testsupport::NoMissingAssets guard(h.files());
  // The splash's whole timeline, then the menu.
  for (int i = 0; i < 16; ++i) {
    h.engine->render();
    h.advance(400);
  }
  ASSERT_EQ(h.scene(), "scene.MainScrollMenu");
  drawNow(h);

  ASSERT_TRUE(h.tap("setting"));  // the parental gate over the menu
  drawNow(h, 2);
  ASSERT_TRUE(h.tap("close"));
  h.advance(1000);
  ASSERT_EQ(engine::findShownById(h.engine->stage(), "parental_gate"), nullptr);
  guard.check();

  h.scenes().gotoScene(app::ParentsGuide::kName);
  h.advance(600);
  ASSERT_EQ(h.scene(), app::ParentsGuide::kName);
  drawNow(h);
  h.scenes().gotoScene("scene.MainScrollMenu");
  h.advance(600);
  guard.check();

  for (const auto& route : nav::routes()) {
    SCOPED_TRACE(route.id);
    ASSERT_EQ(h.scene(), "scene.MainScrollMenu");
    ASSERT_TRUE(h.tapAndSettle(route.id));
    drawNow(h, 2);
    std::string map = route.levelSelectionScene ? route.levelSelectionScene : "";
    if (!map.empty() && h.scene() == map) {
      // The puzzle's island names its places by their level numbers.
      ASSERT_TRUE(h.find("level_1") ? h.tapAndSettle("level_1") : h.tapAndSettle("1"));
      drawNow(h, 2);
      ASSERT_TRUE(h.tapAndSettle("home"));
    }
    ASSERT_TRUE(h.tapAndSettle("home"));
    guard.check();
  }
}

TEST(EveryScreenAssets, TheFunAdventuresDrawARoundWithNothingMissing) {
  // Every cloud (or bubble) is tapped until the round is won, drawing all the while: the star
  // bursts, the fruits on board and the sailing out are drawn too.
  struct Screen {
    const char* id;
    const char* scene;
    std::vector<std::string> taps;
    engine::Ms untilPlay;
    std::vector<std::string> drags{};  // driver lines, after the taps
  };
  const Screen screens[] = {
      {"aqua_boat_adventure_game",
       "scene.Fun.AquaBoatAdventureActivity",
       {"cloud_1", "cloud_2", "cloud_3"},
       7200},
      // The belt runs while a picture follows its toy, then a placing with its circles.
      {"pair_puzzle_game",
       "scene.Fun.PairPuzzleActivity",
       {},
       10400,
       {"dragid answer_(\\w+) question_$1 1200", "dragid answer_(\\w+) question_$1 1200",
        "dragid answer_(\\w+) question_$1 1200"}},
      // Baskets and objects grow in; each object into its basket, the fronts and the confetti.
      {"size_matching_game",
       "scene.Fun.SizeMatching",
       {},
       12400,
       {"dragid object_(small) basket_$1 300", "wait 2500", "dragid object_(medium) basket_$1 300",
        "wait 2500", "dragid object_(large) basket_$1 300"}},
  };
  for (const Screen& sc : screens) {
    SCOPED_TRACE(sc.id);
    Harness h;
    testsupport::NoMissingAssets guard(h.files());
    h.toMenu();
    ASSERT_TRUE(h.tapAndSettle(sc.id));
    ASSERT_EQ(h.scene(), sc.scene);
    for (engine::Ms t = 0; t < sc.untilPlay; t += 400) drawNow(h, 1);
    for (const std::string& id : sc.taps) {
      h.tap(id);
      drawNow(h, 1);
    }
    for (const std::string& line : sc.drags) {
      std::ostringstream out;
      engine::HeadlessDriver d(*h.engine, out);
      d.runLine(line);
      drawNow(h, 2);
    }
    drawNow(h, 16);
    guard.check();
  }
}

TEST(EveryScreenAssets, TheGreenGuardiansDrawARoundWithNothingMissing) {
  // Both items dragged into their bins as the scripts do, drawing all the while: the hop, the bins'
  // drop, the sinking, the confetti and the puffs are drawn too.
  Harness h;
  testsupport::NoMissingAssets guard(h.files());
  h.toMenu();
  ASSERT_TRUE(h.tapAndSettle("green_guardians_game"));
  ASSERT_EQ(h.scene(), "scene.Fun.GreenGuardiansActivity");
  for (engine::Ms t = 0; t < 11000; t += 400) drawNow(h, 1);
  for (int item = 0; item < 2; ++item) {
    std::ostringstream out;
    engine::HeadlessDriver d(*h.engine, out);
    EXPECT_EQ(d.runLine("dragid item_(\\w+) bin_$1 300"), "");
    EXPECT_EQ(out.str(), "");
    for (engine::Ms t = 0; t < 3600; t += 300) drawNow(h, 1);
  }
  for (engine::Ms t = 0; t < 2400; t += 200) drawNow(h, 1);
  guard.check();
}

TEST(EveryScreenAssets, EveryPicturePuzzleLevelDrawsItsPlacePiecesAndFilledPicturesWithNothingMissing) {
  Harness h;
  testsupport::NoMissingAssets guard(h.files());
  h.toMenu();
  ASSERT_TRUE(h.tapAndSettle("fun_puzzle_game"));
  drawNow(h, 1);
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(h.tapAndSettle(std::to_string(level)));
    ASSERT_EQ(h.scene(), "scene.Fun.FunPuzzleActivity");
    h.advance(900);
    h.audio().finish(2);  // the instruction, as if heard to its end: the first piece comes
    h.advance(400);
    for (int piece = 0; piece < 8; ++piece) {
      std::ostringstream out;
      engine::HeadlessDriver d(*h.engine, out);
      ASSERT_EQ(d.runLine("dragid piece_(\\w+) silhouette_$1 300"), "");
      if (!out.str().empty()) break;  // the level's pieces are all placed
      drawNow(h, 2);
    }
    auto* puzzle = dynamic_cast<app::FunPuzzleActivity*>(h.scenes().getScene("scene.Fun.FunPuzzleActivity"));
    ASSERT_TRUE(puzzle && puzzle->mode());
    int placed = 0;
    for (auto& b : puzzle->mode()->batches()) placed += b->placed();
    EXPECT_EQ(placed, static_cast<int>(puzzle->mode()->data().levelData.size()));
    ASSERT_TRUE(h.tapAndSettle("home"));
    guard.check();
  }
}

TEST(EveryScreenAssets, TheToysRoomDrawsARoundWithNothingMissing) {
  // The toys pop in, the bubble grows and the asked toy is dragged into it, drawing all the
  // while: the burst, the shrinking bubble and the next question are drawn too.
  Harness h;
  testsupport::NoMissingAssets guard(h.files());
  h.toMenu();
  ASSERT_TRUE(h.tapAndSettle("toys_playroom_game"));
  ASSERT_EQ(h.scene(), "scene.Fun.ToysPlayRoomActivity");
  for (engine::Ms t = 0; t < 8800; t += 400) drawNow(h, 1);
  std::ostringstream out;
  engine::HeadlessDriver driver(*h.engine, out);
  EXPECT_EQ(driver.runLine("dragid toy_(\\w+) silhouette_$1 400"), "");
  EXPECT_EQ(out.str().find("nothing shown"), std::string::npos) << out.str();
  drawNow(h, 16);
  guard.check();
}
