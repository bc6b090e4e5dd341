// The stroke tool's driver lines play the app through its binary as a child would: a digit level
// traced to the next digit, the letter A then a traced to B, and home twice back to the menu.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

std::string traceLines(const std::string& activity, int level) {
  auto run = testsupport::runProgram({PIMBOLO_STROKES, "--plan",
                                      std::string(PIMBOLO_SOURCE_DIR) + "/tools/strokes/plan.json",
                                      "--script", activity, std::to_string(level)});
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

int savedLevel(const testsupport::TempDir& docs, const std::string& id) {
  auto saved = nlohmann::json::parse(testsupport::readText(docs / "gameslist.txt"), nullptr, false);
  if (saved.is_array())
    for (auto& g : saved)
      if (g.value("id", "") == id) return g.value("levelIndex", 0);
  return 0;
}

}  // namespace

TEST(TracingScript, ALevelTracedThroughTheBinaryMovesOnAndHomeLeavesTwice) {
  struct Case {
    const char* activity;
    int level;
    const char* next;  // the first sub-activity of the next level
  };
  for (Case c :
       {Case{"123_trace_game", 2, "numberThorough"}, {"abc_trace_game", 1, "capitalLetterThorough"}}) {
    SCOPED_TRACE(c.activity);
    testsupport::TempDir docs;
    std::string script = "until " + std::string(c.activity) + "\nsettle 500\ntapid " + c.activity +
                         "\nsettle 1500\ntapid level_" + std::to_string(c.level) + "\n" +
                         traceLines(c.activity, c.level) + "until " + c.next +
                         " 20000\nscene\ntapid home\nsettle 1000\nscene\ntapid home\nsettle 1000\nscene\n";
    testsupport::writeText(docs / "trace.txt", script);
    auto run = testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--size", "1136x640", "--documents",
                                        docs.path().string(), "--script", (docs / "trace.txt").string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output,
              "scene: scene.TracingActivity\n"
              "scene: scene.PlayingLevelSelection\n"
              "scene: scene.MainScrollMenu\n");
    EXPECT_EQ(savedLevel(docs, c.activity), c.level + 1);
  }
}

// An asset pack whose stroke table does not decode: one console line names it, every list counts
// as empty, and the level still ends and moves on.
TEST(TracingScript, AStrokeTableThatDoesNotDecodeIsNamedOnceAndNoLevelLocks) {
  testsupport::TempDir docs, pack;
  testsupport::writeText(pack / "Tracing/Data/Trace123Points.json", "{\"level_1\": [");
  testsupport::writeText(
      docs / "trace.txt",
      "until 123_trace_game\nsettle 500\ntapid 123_trace_game\nsettle 1500\ntapid level_1\n"
      "until numberRough 20000\nuntil numberThorough 30000\nscene\n");
  auto run = testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(),
                                      "--resources", pack.path().string(), "--script",
                                      (docs / "trace.txt").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "scene: scene.TracingActivity\n");
  size_t named = 0;
  for (size_t at = run.errors.find("Trace123Points.json"); at != std::string::npos;
       at = run.errors.find("Trace123Points.json", at + 1))
    ++named;
  EXPECT_EQ(named, 1u) << run.errors;
  EXPECT_EQ(savedLevel(docs, "123_trace_game"), 2);
}
