/*
 * Checks a scope object that points XCOMPOSECACHE at a folder while it lives and puts the
 * environment back when it ends. Each case sets or clears the variable first, opens the scope in
 * an inner block, and looks at the variable both inside and after that block. The variable belongs
 * to the whole process, so the tests clear it again for those that follow.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/ComposeCache.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using testsupport::TempDir;

namespace {

// Copies the value, because a later setenv or unsetenv may invalidate the pointer that getenv
// returned. An unset variable gives nullopt, which differs from an empty one.
std::optional<std::string> composeCacheVariable() {
  const char* v = std::getenv("XCOMPOSECACHE");
  return v ? std::optional<std::string>(v) : std::nullopt;
}

struct Case {
  const char* name;
  std::optional<std::string> before;  // XCOMPOSECACHE as the environment gave it
  const char* folder;                 // under the test's folder; nullptr: none given
  bool relative = false;              // the folder given as a relative path
  bool takesTheFolder = false;        // XCOMPOSECACHE names it while the scope lives
};

TEST(ComposeCacheScope, NamesTheAppsFolderOnlyWhileItLivesAndNeverOverridesTheUsersChoice) {
  const Case cases[] = {
      {"a fresh folder is made and named", std::nullopt, "cache/pimbolo/compose", false, true},
      {"the user's own choice stands", std::string("/elsewhere"), "cache/compose", false, false},
      {"no folder, nothing set", std::nullopt, nullptr, false, false},
      {"a relative folder is not used", std::nullopt, "compose", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    if (c.before)
      ::setenv("XCOMPOSECACHE", c.before->c_str(), 1);
    else
      ::unsetenv("XCOMPOSECACHE");
    std::filesystem::path folder;
    if (c.folder) folder = c.relative ? std::filesystem::path(c.folder) : tmp / c.folder;
    {
      ComposeCacheScope scope(folder);
      if (c.takesTheFolder) {
        EXPECT_EQ(composeCacheVariable(), folder.string());
        // The word struct is needed, since stat is also the name of a function.
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // libX11 keeps its cache only where no one else can write.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
      } else {
        EXPECT_EQ(composeCacheVariable(), c.before);
        // A relative folder that is turned down must not be created either.
        if (c.folder && !c.before) {
          EXPECT_FALSE(std::filesystem::exists(folder));
        }
      }
    }
    EXPECT_EQ(composeCacheVariable(), c.before);
    ::unsetenv("XCOMPOSECACHE");
  }
}

TEST(ComposeCacheScope, AFolderThatExistsIsUsedAsItIs) {
  TempDir tmp;
  ::unsetenv("XCOMPOSECACHE");
  std::filesystem::create_directories(tmp / "compose");
  ::chmod((tmp / "compose").c_str(), 0750);
  {
    ComposeCacheScope scope(tmp / "compose");
    EXPECT_EQ(composeCacheVariable(), (tmp / "compose").string());
  }
  struct stat st {};
  ASSERT_EQ(::stat((tmp / "compose").c_str(), &st), 0);
  // The mode 0750 survives: only a folder the scope makes itself gets 0700.
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  EXPECT_EQ(composeCacheVariable(), std::nullopt);
}

}  // namespace
