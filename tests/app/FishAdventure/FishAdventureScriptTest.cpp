// The fish adventure through the built binary: the script opens it from the menu, drags every
// fish of the shipped five levels into its basket by id, and the last round leaves for the menu.

#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

TEST(FishAdventureScript, EveryRoundPlayedByIdFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "fish_rounds.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Colors.FishAdventureActivity\n"
            "scene: scene.MainScrollMenu\n");
  EXPECT_NE(run.output.find("dragid"), std::string::npos);  // rounds of fewer than eight fish
}
