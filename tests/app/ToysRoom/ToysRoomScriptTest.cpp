// The toys room through the built binary: the script opens it from the menu thumbnail, drags the
// asked toy onto its silhouette by id in every round of the shipped five levels, and only won
// rounds lead back to the menu.

#include <gtest/gtest.h>

#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

TEST(ToysRoomScript, EveryRoundWonByDraggingTheAskedToyFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "toys_rounds.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.ToysPlayRoomActivity\n"
            "scene: scene.MainScrollMenu\n");
  // The asked toy and its silhouette were there to drag in every round.
  EXPECT_EQ(run.output.find("dragid: nothing shown"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("no shown object"), std::string::npos) << run.output;
}
