// The car wash through the built binary: one script plays it from the thumbnail through the whole
// wash with drag sweeps and the loading by id back to the menu; another presses home in the
// 1000 ms between the van leaving and the market, and the market never comes.

#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

TEST(CarWashScript, TheWholeWashAndTheLoadingFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "car_wash.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The tools' lines all found what they dragged: the shower and the blower came, so the
  // soaping and the rinsing ended; the market came, so the drying did.
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Numbers.CarWashAdventure\n"
            "scene: scene.Numbers.CarWashAdventure\n"
            "scene: scene.MainScrollMenu\n");
}

TEST(CarWashScript, HomeInTheHandOverReturnsToTheMenuAndTheMarketNeverComes) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "car_wash_home.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Numbers.CarWashAdventure\n"
            "scene: scene.MainScrollMenu\n"
            "scene: scene.MainScrollMenu\n");
}
