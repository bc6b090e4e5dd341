// The green guardians through the built binary: the script opens them from the menu, drags both
// items of each of the shipped five rounds into their bins by id, and the last round leaves for
// the menu.

#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

TEST(GreenGuardiansScript, EveryRoundWonByIdFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               std::string(PIMBOLO_TEST_DATA) + "/app/green_guardians_rounds.txt"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream in(run.output);
  std::string line, scenes;
  for (; std::getline(in, line);) {
    if (line.rfind("scene: ", 0) == 0) scenes += line + "\n";
    // Every line found an item whose bin was shown.
    EXPECT_EQ(line.find("dragid"), std::string::npos) << line;
  }
  EXPECT_EQ(scenes,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.GreenGuardiansActivity\n"
            "scene: scene.MainScrollMenu\n");
}
