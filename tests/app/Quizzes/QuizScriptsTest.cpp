// The six quizzes through the binary, as a developer opens them with the developer tools: the
// counting board's five batches matched by dragging, the missing letter, and colour rounds one
// after another; what they answer is on the error stream.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

testsupport::ProgramRun play(const testsupport::TempDir& docs, const std::string& script) {
  testsupport::writeText(docs / "play.txt", script);
  return testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--developer", "--documents",
                                  docs.path().string(), "--script", (docs / "play.txt").string()});
}

int count(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(QuizScripts, TheCountingBoardIsMatchedBatchAfterBatchByDragging) {
  testsupport::TempDir docs;
  const std::vector<std::vector<int>> batches = {
      {1, 2, 3, 4}, {5, 6, 7}, {8, 9, 10}, {2, 4, 6, 8}, {1, 3, 5, 7}};
  std::ostringstream s;
  s << "wait 5000\ndev scene.NumbersGameActivity2\nscene\n";
  for (size_t k = 0; k < batches.size(); ++k) {
    for (int n : batches[k]) s << "dragid start_" << n << " target_" << n << " 300\nwait 100\n";
    s << "wait 1000\ntree " << (docs / ("batch_" + std::to_string(k + 2) + ".json")).string() << "\n";
  }
  const testsupport::ProgramRun run = play(docs, s.str());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "scene: scene.NumbersGameActivity2\n") << run.errors;
  EXPECT_EQ(count(run.errors, "all the objects matched for this batch"), 5) << run.errors;
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(count(run.errors, "batchId : batch_" + std::to_string(k)), 1) << k;
  EXPECT_EQ(count(run.errors, "game play is completed show game end"), 1);
  // A second after each batch the next one is on the board: batch 2 holds 5, 6 and 7.
  const std::string second = read(docs / "batch_2.json");
  EXPECT_NE(second.find("\"start_5\""), std::string::npos);
  EXPECT_EQ(second.find("\"start_1\""), std::string::npos);
  const std::string last = read(docs / "batch_6.json");  // after the fifth: the board stays
  EXPECT_NE(last.find("\"line_7\""), std::string::npos);
}

TEST(QuizScripts, TheMissingLetterAndTheColourRoundsAnswerOnTheErrorStream) {
  {
    testsupport::TempDir docs;
    const testsupport::ProgramRun run = play(
        docs,
        "wait 5000\ndev scene.AlphabetGameActivity2\nscene\ntapid letter_A\nwait 1000\ntapid home\nscene\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "scene: scene.AlphabetGameActivity2\nscene: scene.AlphabetGameActivity2\n");
    EXPECT_EQ(count(run.errors, "play the next level"), 1) << run.errors;
    EXPECT_EQ(count(run.errors, "back button pressed"), 1) << run.errors;
  }
  {
    testsupport::TempDir docs;
    std::string script = "wait 5000\ndev scene.ColorsGameActivity1\nscene\n";
    for (int i = 0; i < 6; ++i) script += "tapid answer\nwait 2100\n";
    const testsupport::ProgramRun run = play(docs, script);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(count(run.errors, "right answer pressed"), 6) << run.errors;
    // Three to five right tiles a round: six taps finish one round or two.
    const int rounds = count(run.errors, "level complete play level finish and start next level");
    EXPECT_GE(rounds, 1);
    EXPECT_LE(rounds, 2);
  }
}
