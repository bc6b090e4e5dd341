// The car wash through the built binary: one script plays it from the thumbnail through the whole
// wash with drag sweeps and the loading by id back to the menu; another presses home in the
// 1000 ms between the van leaving and the market, and the market never comes.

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
testsupport::ProgramRun runScript(const testsupport::TempDir& docs, const std::string& script) {
  return testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(),
                                  "--script", std::string(PIMBOLO_TEST_DATA) + "/app/" + script});
}
}  // namespace

TEST(CarWashScript, TheWholeWashAndTheLoadingFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = runScript(docs, "car_wash.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The tools' lines all found what they dragged: the shower and the blower came, so the
  // soaping and the rinsing ended; the market came, so the drying did.
  EXPECT_EQ(sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Numbers.CarWashAdventure\n"
            "scene: scene.Numbers.CarWashAdventure\n"
            "scene: scene.MainScrollMenu\n");
}

TEST(CarWashScript, HomeInTheHandOverReturnsToTheMenuAndTheMarketNeverComes) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = runScript(docs, "car_wash_home.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Numbers.CarWashAdventure\n"
            "scene: scene.MainScrollMenu\n"
            "scene: scene.MainScrollMenu\n");
}
