// The aqua boat through the built binary: the script opens it from the menu thumbnail, taps the
// bubbles by id in every round of the shipped five levels, and only won rounds lead back to
// the menu.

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

TEST(SmartQuestScript, EveryRoundWonByTappingBubblesFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               std::string(PIMBOLO_TEST_DATA) + "/app/bubble_rounds.txt"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.SmartQuestActivity\n"
            "scene: scene.MainScrollMenu\n");
  // The first three bubbles were there to tap in every round.
  for (const char* id : {"bubble_1", "bubble_2", "bubble_3"})
    EXPECT_EQ(run.output.find(std::string("no shown object with id ") + id), std::string::npos) << run.output;
}
