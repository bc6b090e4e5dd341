// The basketball quiz through the binary, as a developer opens it from the menu: with the menu's
// own current record no ball shows, and the home button leaves it where it is.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

TEST(BasketBallScript, OpenedFromTheMenuItShowsNoBallAndStaysAfterHome) {
  testsupport::TempDir docs;
  testsupport::writeText(docs / "play.txt",
                         "wait 5000\ndev scene.BasketBallPlayActivity\nwait 4000\nscene\ntree " +
                             (docs / "tree.json").string() + "\ntapid home\nwait 1000\nscene\n");
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--developer", "--documents",
                               docs.path().string(), "--script", (docs / "play.txt").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "scene: scene.BasketBallPlayActivity\nscene: scene.BasketBallPlayActivity\n")
      << run.errors;
  std::ifstream in(docs / "tree.json");
  const std::string tree((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(tree.find("\"replay_sound\""), std::string::npos);
  EXPECT_EQ(tree.find("\"ball_1\""), std::string::npos);
}
