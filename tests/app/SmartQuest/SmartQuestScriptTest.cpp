// The aqua boat through the built binary: the script opens it from the menu thumbnail, taps the
// bubbles by id in every round of the shipped five levels, and only won rounds lead back to
// the menu.

#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

TEST(SmartQuestScript, EveryRoundWonByTappingBubblesFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "bubble_rounds.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.SmartQuestActivity\n"
            "scene: scene.MainScrollMenu\n");
  // The first three bubbles were there to tap in every round.
  for (const char* id : {"bubble_1", "bubble_2", "bubble_3"})
    EXPECT_EQ(run.output.find(std::string("no shown object with id ") + id), std::string::npos) << run.output;
}
