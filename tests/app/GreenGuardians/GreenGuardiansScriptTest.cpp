// The green guardians through the built binary: the script opens them from the menu, drags both
// items of each of the shipped five rounds into their bins by id, and the last round leaves for
// the menu.

#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

TEST(GreenGuardiansScript, EveryRoundWonByIdFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "green_guardians_rounds.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.GreenGuardiansActivity\n"
            "scene: scene.MainScrollMenu\n");
  // Every line found an item whose bin was shown.
  EXPECT_EQ(run.output.find("dragid"), std::string::npos) << run.output;
}
