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
