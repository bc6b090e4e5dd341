// The aqua boat through the built binary: the script opens it from the menu thumbnail, taps the
// three clouds by id in every round of the shipped five levels, and only won rounds lead back to
// the menu.

#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

TEST(AquaBoatAdventureScript, EveryRoundWonByTappingCloudsFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "aqua_rounds.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.AquaBoatAdventureActivity\n"
            "scene: scene.MainScrollMenu\n");
  // Every cloud was there to tap in every round.
  EXPECT_EQ(run.output.find("no shown object"), std::string::npos) << run.output;
}
