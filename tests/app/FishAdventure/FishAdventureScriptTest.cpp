// The fish adventure through the built binary: the script opens it from the menu, drags every
// fish of the shipped five levels into its basket by id, and the last round leaves for the menu.

#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {
std::string sceneLines(const std::string& out) {
  std::istringstream in(out);
  std::string line, kept;
  for (; std::getline(in, line);)
    if (line.rfind("scene: ", 0) == 0) kept += line + "\n";
  return kept;
}
}  // namespace

TEST(FishAdventureScript, EveryRoundPlayedByIdFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               std::string(PIMBOLO_TEST_DATA) + "/app/fish_rounds.txt"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Colors.FishAdventureActivity\n"
            "scene: scene.MainScrollMenu\n");
  EXPECT_NE(run.output.find("dragid"), std::string::npos);  // rounds of fewer than eight fish
}
