/*
 * Runs the whole app in two ways: as a headless child process, judged by its exit status, its
 * output and the files it saves, and inside the test through Harness, which taps by id and lets
 * the test ask which scene, game and level are current. The child process covers scripts, launch
 * arguments and quitting; the harness covers the routes between menu, level map and activity. The
 * first two tests give the process a temporary documents folder, so saved levels and launch counts
 * start fresh.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/game/NavigationParameters.hpp"
#include "app/scene/PlaceholderScene.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"

using apptest::Harness;
namespace nav = app::NavigationParameters;

TEST(EndToEnd, HeadlessScriptPlacesASpellingLetterAndGoesHome) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               std::string(PIMBOLO_TEST_DATA) + "/app/spelling_rounds.txt"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.SpellingPlayActivity\n"
            "scene: scene.MainScrollMenu\n");
  auto saved = nlohmann::json::parse(testsupport::readText(docs / "gameslist.txt"));
  // Starting from 0 makes a missing record fail too, as the expected level is 1.
  int level = 0;
  for (auto& g : saved)
    if (g["id"] == "abc_spelling_game") level = g["levelIndex"];
  EXPECT_EQ(level, 1);  // home mid-round: no round was won
  auto store = nlohmann::json::parse(testsupport::readText(docs / "AppData.txt"));
  EXPECT_EQ(store["number_of_app_launches"], 1);
}

// Quitting within the fade into an activity: the scenes go before the services they reach.
TEST(EndToEnd, QuittingDuringTheFadeIntoAnActivityEndsCleanly) {
  testsupport::TempDir docs;
  testsupport::writeText(docs / "quit.txt", "wait 12000\ntapid kitchen_game\nwait 100\nquit\n");
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               (docs / "quit.txt").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
}

TEST(EndToEnd, BadLaunchArgumentsAreRefused) {
  testsupport::ProgramRun run = testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--push", "[1"});
  EXPECT_NE(run.status, -1);  // it ran, and refused
  EXPECT_NE(run.status, 0);
}

// Every thumbnail of the shipped menu reaches its routed scene, and its home button leaves the
// way the scene's contract says.
TEST(EndToEnd, EveryActivityOfTheShippedMenuOpensAndLeaves) {
  // One harness serves all the routes, so each pass must end where it began, on the menu, before
  // the next thumbnail can be tapped.
  Harness h;
  for (const auto& name : nav::routedSceneNames()) EXPECT_TRUE(h.scenes().hasScene(name)) << name;
  h.toMenu();
  for (const auto& route : nav::routes()) {
    SCOPED_TRACE(route.id);
    ASSERT_EQ(h.scene(), "scene.MainScrollMenu");
    ASSERT_TRUE(h.tapAndSettle(route.id));
    std::string map = route.levelSelectionScene;
    // Without a level map the tap opens level 1 at once. With one, level 2 is picked, which tells
    // the tapped place from a game still at level 1, and home is needed twice: activity to map,
    // then map to menu.
    if (map.empty()) {
      EXPECT_EQ(h.scene(), route.levelScene);
      EXPECT_EQ(h.s().GameController->getCurrentGame()->getCurrentLevel(), 1);
    } else {
      EXPECT_EQ(h.scene(), map);
      // The puzzle's island names its places by their level numbers.
      ASSERT_TRUE(h.find("level_2") ? h.tapAndSettle("level_2") : h.tapAndSettle("2"));
      EXPECT_EQ(h.scene(), route.levelScene);
      EXPECT_EQ(h.s().GameController->getCurrentGame()->getCurrentLevel(), 2);
      ASSERT_TRUE(h.tapAndSettle("home"));
      EXPECT_EQ(h.scene(), map);
    }
    EXPECT_EQ(h.s().GameController->getCurrentGame()->getId(), route.id);
    ASSERT_TRUE(h.tapAndSettle("home"));
    EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
    EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
    EXPECT_EQ(h.scenes().getScene(route.levelScene), nullptr);  // removed once hidden
  }
}

TEST(EndToEnd, TheStoryReadersHomeReturnsToTheStoryList) {
  Harness h;
  h.toMenu();
  h.tapAndSettle("ai_story_bot");
  // Jumps to the reader without choosing a story. The depth of 1 below shows that home stopped at
  // the story list, where the menu would give 0.
  h.scenes().gotoScene("scene.Stories.Story");
  h.advance(600);
  h.tapAndSettle("home");
  EXPECT_EQ(h.scene(), "scene.Stories.StoryBotSelection");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 1);
}
