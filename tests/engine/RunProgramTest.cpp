#include <gtest/gtest.h>

#include "support/RunCommand.hpp"

using testsupport::runProgram;

// The tests hand paths and URLs to the binary through this helper; none of them may be read as
// shell syntax, and a failure must show as a failure.
TEST(RunProgram, ArgumentsArriveVerbatimAndTheStatusAndStreamsComeBackApart) {
  auto echo = runProgram({"/usr/bin/printf", "%s|", "a b", "$HOME;'x' > out", "pimbolo://open?x=1&y=2"});
  EXPECT_EQ(echo.status, 0);
  EXPECT_EQ(echo.output, "a b|$HOME;'x' > out|pimbolo://open?x=1&y=2|");

  auto failing = runProgram({"/bin/ls", "/no/such/folder/anywhere"});
  EXPECT_NE(failing.status, 0);
  EXPECT_NE(failing.status, -1);
  EXPECT_TRUE(failing.output.empty());
  EXPECT_FALSE(failing.errors.empty());

  auto merged = runProgram({"/bin/ls", "/no/such/folder/anywhere"}, /*mergeErrors=*/true);
  EXPECT_FALSE(merged.output.empty());
  EXPECT_TRUE(merged.errors.empty());

  EXPECT_EQ(runProgram({"/no/such/program"}).status, -1);
  EXPECT_EQ(runProgram({}).status, -1);
}
