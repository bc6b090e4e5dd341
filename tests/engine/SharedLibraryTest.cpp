#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/SharedLibrary.hpp"
#include "support/RunCommand.hpp"

using namespace engine;

namespace {

struct Case {
  const char* library;
  const char* symbol;
  bool loads;
  bool binds;
  const char* errorNames;  // a word the error must hold; empty when there is none
};

class SharedLibraryCases : public ::testing::TestWithParam<Case> {};

TEST_P(SharedLibraryCases, OpensAndBindsOrSaysWhy) {
  const Case& c = GetParam();
  SharedLibrary lib(c.library);
  EXPECT_EQ(lib.loaded(), c.loads);
  double (*fn)(double) = reinterpret_cast<double (*)(double)>(1);
  EXPECT_EQ(lib.bind(fn, c.symbol), c.binds);
  if (c.binds) {
    ASSERT_NE(fn, nullptr);
    EXPECT_DOUBLE_EQ(fn(0.0), 1.0);
    EXPECT_EQ(lib.error(), "");
  } else {
    EXPECT_EQ(fn, nullptr);
    EXPECT_NE(lib.error().find(c.errorNames), std::string::npos) << lib.error();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, SharedLibraryCases,
    ::testing::Values(Case{"libm.so.6", "cos", true, true, ""},
                      Case{"libm.so.6", "no_such_function_here", true, false, "no_such_function_here"},
                      Case{"libno-such-library.so.7", "cos", false, false, "libno-such-library.so.7"}));

// The app's start-up loads neither the HTTP client nor the mixer, nor what they bring with them:
// the loader, asked to list what it would load for the binary, names none of them.
TEST(SharedLibrary, TheAppStartsWithoutTheLibrariesItOpensOnFirstUse) {
  ::setenv("LD_TRACE_LOADED_OBJECTS", "1", 1);
  testsupport::ProgramRun run = testsupport::runProgram({PIMBOLO_BINARY});
  ::unsetenv("LD_TRACE_LOADED_OBJECTS");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_NE(run.output.find("libSDL2-2.0.so"), std::string::npos) << run.output;
  for (const char* lib : {"libcurl", "libSDL2_mixer", "libfluidsynth", "libgnutls", "libssh2"})
    EXPECT_EQ(run.output.find(lib), std::string::npos) << lib << " is loaded at start:\n" << run.output;
  // They are still there to be opened.
  EXPECT_TRUE(SharedLibrary("libcurl.so.4").loaded());
  EXPECT_TRUE(SharedLibrary("libSDL2_mixer-2.0.so.0").loaded());
}

}  // namespace
