/*
 * Loads damaged, oversized and oddly typed files and checks that the reader refuses them without
 * losing their bytes. The tests write a file into a temporary folder, load it while stderr is
 * captured, then compare the returned value, the reported line and what is left on disk. A refused
 * file is expected under a ".bad" name, which frees its own name for the next save. GoogleTest
 * allows one stderr capture at a time, so each capture is collected before another begins. The
 * last tests cover the sweep of leftover temporary files and the nesting limit of the JSON parser.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/files/Files.hpp"
#include "engine/files/StoredFile.hpp"
#include "engine/settings/Settings.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

// Builds arrays nested exactly `depth` deep: 3 gives "[[[]]]". The result is valid JSON, so a
// refusal can only come from the depth limit.
std::string nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

class StoredFileTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order: `docs` is built from `tmp` and `files` from
  // `docs`, so these three must stay in this order.
  TempDir tmp;
  fs::path docs = tmp / "docs";
  Files files{{}, docs};
  // The shape check handed to loadStored. It runs on JSON that parses, which is why {"a": 1} is
  // reported as "is not a list" and not as invalid.
  StoredCheck list = expectArray;
};

TEST_F(StoredFileTest, EveryKindOfBadFileIsNamedSetAsideAndTheOthersAreUntouched) {
  struct Case {
    const char* name;
    std::string content;
    // The middle part of the expected message, or null when the file must load without a word.
    const char* line;
  };
  // The length is passed because the bytes include NULs; built from the bare literal, the string
  // would stop after 8 of its 11 bytes.
  const std::string binary("\x89PNG\r\n\x1a\n\0\0\xff", 11);
  const Case cases[] = {
      {"empty", "", "is empty"},
      {"truncated", "[{\"body\": \"ab", "is not valid JSON"},
      {"wrong shape", "{\"a\": 1}", "is not a list"},
      {"binary", binary, "is not valid JSON"},
      {"deep", nested(kJsonMaxDepth + 1), "nests deeper than 256 levels"},
      {"deep in a string is fine", "[\"" + std::string(1000, '[') + "\"]", nullptr},
      {"just deep enough", nested(kJsonMaxDepth), nullptr},
  };
  // A bystander in the same folder, read again after the loop to show that setting q.json aside
  // touched nothing else.
  writeText(docs / "other.json", "[1]");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(docs / "q.json", c.content);
    ::testing::internal::CaptureStderr();
    auto v = files.loadStored("q.json", list);
    std::string err = ::testing::internal::GetCapturedStderr();
    // Good files end here, since the checks below expect a message and a moved file.
    if (!c.line) {
      EXPECT_TRUE(v.has_value());
      EXPECT_EQ(err, "");
      continue;
    }
    EXPECT_FALSE(v.has_value());
    // One line, naming the file and where it went.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(std::string("q.json ") + c.line + "; set aside as q.json.bad"), std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(docs / "q.json"));
    // The copy set aside must match byte for byte, so that whatever was in it can still be
    // recovered.
    EXPECT_EQ(readText(docs / "q.json.bad"), c.content);
    // Frees the ".bad" name for the next case; with it taken, the next bad file would go to a
    // numbered name such as "q.json.bad-2".
    fs::remove(docs / "q.json.bad");
  }
  EXPECT_EQ(readText(docs / "other.json"), "[1]");
  // Missing is no fault: no line, nothing made.
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.loadStored("none.json").has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(StoredFileTest, HugeFoldersPipesAndEarlierSetAsideFiles) {
  // Too large: refused before it is read.
  fs::create_directories(docs);
  {
    std::ofstream big(docs / "big.json");
    big << "[";
    // Seeking past the end makes the file long without writing its contents: "[" at 0 and "]" at
    // limit + 10 give a length of limit + 11. The inner scope closes the stream, so the full
    // length is on disk before the load.
    big.seekp(static_cast<std::streamoff>(kStoredFileMaxBytes) + 10);
    big << "]";
  }
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.loadStored("big.json").has_value());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("big.json is larger than"), std::string::npos);
  EXPECT_TRUE(fs::exists(docs / "big.json.bad"));

  // A folder in its place goes aside too, so the next save can write the file.
  fs::create_directories(docs / "AppData.txt/inner");
  writeText(docs / "AppData.txt/inner/x", "kept");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.loadStored("AppData.txt").has_value());
  EXPECT_NE(
      ::testing::internal::GetCapturedStderr().find("AppData.txt is a folder; set aside as AppData.txt.bad"),
      std::string::npos);
  EXPECT_EQ(readText(docs / "AppData.txt.bad/inner/x"), "kept");
  // The write succeeds only because the folder no longer occupies the name.
  EXPECT_TRUE(files.write("AppData.txt", "{}"));

  // A second bad copy never replaces the first one set aside.
  writeText(docs / "AppData.txt", "{broken");
  EXPECT_FALSE(files.loadStored("AppData.txt").has_value());
  // "AppData.txt.bad" is still the folder from the step above, so this copy takes the suffix "-2".
  EXPECT_EQ(readText(docs / "AppData.txt.bad-2"), "{broken");
  EXPECT_EQ(readText(docs / "AppData.txt.bad/inner/x"), "kept");

  // A pipe is never waited on.
  ASSERT_EQ(::mkfifo((docs / "pipe.json").c_str(), 0644), 0);
  ::testing::internal::CaptureStderr();
  // Opening a pipe for reading normally blocks until a writer appears, and there is none here, so
  // a reader that simply opened it would hang the test.
  EXPECT_FALSE(files.loadStored("pipe.json").has_value());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("pipe.json is not a regular file"),
            std::string::npos);
}

TEST_F(StoredFileTest, AnUnreadableFileIsSetAsideAndOneThatCannotBeIsNeverWrittenOver) {
  writeText(docs / "locked.json", "[1, 2]");
  ::chmod((docs / "locked.json").c_str(), 0);
  // Root can read a file whatever its mode, so the case cannot be set up there and is skipped,
  // after the mode is put back.
  if (std::ifstream(docs / "locked.json").good()) {
    ::chmod((docs / "locked.json").c_str(), 0644);
    GTEST_SKIP() << "running with the rights to read any file";
  }
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.loadStored("locked.json").has_value());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("locked.json cannot be read"), std::string::npos);
  // Moving a file needs rights on its folder, not on the file itself, so even a file with mode 0
  // can go aside.
  EXPECT_TRUE(fs::exists(docs / "locked.json.bad"));
  ::chmod((docs / "locked.json.bad").c_str(), 0644);
  EXPECT_EQ(readText(docs / "locked.json.bad"), "[1, 2]");

  // In a folder that cannot be changed, the bad file stays and later writes leave it alone.
  fs::create_directories(docs / "ro");
  // Mode 0555 on the folder stops entries from being added, renamed or removed, while s.json
  // itself stays readable. The load therefore gets as far as finding bad JSON and fails only at
  // moving it.
  writeText(docs / "ro/s.json", "{bad");
  ::chmod((docs / "ro").c_str(), 0555);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.loadStored("ro/s.json").has_value());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not be set aside"), std::string::npos);
  // The refused write must report false, and the damaged text must still be there once the
  // folder's mode is restored.
  EXPECT_FALSE(files.write("ro/s.json", "{}"));
  ::chmod((docs / "ro").c_str(), 0755);
  EXPECT_EQ(readText(docs / "ro/s.json"), "{bad");
}

TEST(StoredSettingsTest, OnlyRegularFilesOfASettingsSizeAreRead) {
  TempDir tmp;
  // A device is refused at once and left where it is.
  ::testing::internal::CaptureStderr();
  // /dev/zero never reaches an end, so reading it whole would not finish; the kind of file has to
  // be checked first.
  Settings s = Settings::load("/dev/zero", {}, mapEnvironment({}));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/dev/zero is not a regular file"), std::string::npos) << err;
  EXPECT_EQ(err.find("set aside"), std::string::npos);
  EXPECT_TRUE(fs::exists("/dev/zero"));
  // A refused file leaves the settings usable, with the built-in value in force.
  EXPECT_EQ(s.integer(setting::kHttpTimeoutMs), 30000);

  // The value alone fills the size limit and the key and quotes push the file past it. The JSON is
  // well formed, so size is the only ground for refusal.
  writeText(tmp / "s.json", "{\"relay_base_url\": \"" + std::string(Settings::kMaxFileBytes, 'a') + "\"}");
  ::testing::internal::CaptureStderr();
  s = Settings::load(tmp / "s.json", {{{"relay_base_url", SettingType::String, "", false}}, ""},
                     mapEnvironment({}));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("s.json is larger than"), std::string::npos);
  EXPECT_EQ(s.string("relay_base_url"), "");
  EXPECT_TRUE(fs::exists(tmp / "s.json.bad"));
}

TEST(StoredTemporariesTest, TemporariesOfEndedRunsAreSweptOthersStay) {
  TempDir tmp;
  Files files{{}, tmp / "docs"};
  fs::path docs = files.documentsDir();
  // A pid that cannot be running (beyond the kernel's pid range).
  writeText(docs / ".AppData.txt.tmp-999999999-0", "cut");
  // Lies in a subfolder, so the sweep has to descend below the documents folder to find it.
  writeText(docs / "outbox/.mail-1.eml.tmp-999999999-3", "cut");
  // Carries this process's own pid, so it counts as a write still in progress and must survive.
  std::string mine = ".gameslist.txt.tmp-" + std::to_string(::getpid()) + "-7";
  writeText(docs / mine, "being written");
  // These two miss the pattern, one by having no leading dot and file name, the other by having
  // "x" where the pid belongs. Both must be left alone.
  writeText(docs / "tmp-999999999-0", "not ours");
  writeText(docs / ".AppData.txt.tmp-x-0", "not ours");
  writeText(docs / "AppData.txt", "{}");
  EXPECT_EQ(files.sweepStaleTemporaries(), 2u);
  EXPECT_FALSE(fs::exists(docs / ".AppData.txt.tmp-999999999-0"));
  EXPECT_FALSE(fs::exists(docs / "outbox/.mail-1.eml.tmp-999999999-3"));
  for (auto name : {mine, std::string("tmp-999999999-0"), std::string(".AppData.txt.tmp-x-0"),
                    std::string("AppData.txt")})
    EXPECT_TRUE(fs::exists(docs / name)) << name;
}

TEST(JsonDepthTest, ParsingRefusesDeepNestingWithAReason) {
  std::string why;
  // At this depth a parser that recursed once per level could run out of stack, so the refusal has
  // to come before that.
  EXPECT_FALSE(parseJson(nested(100000), &why).has_value());
  EXPECT_EQ(why, "nests deeper than 256 levels");
  std::string objects;
  // Objects count towards the same limit as arrays: 300 levels exceed 256.
  for (int i = 0; i < 300; ++i) objects += "{\"a\":";
  objects += "1" + std::string(300, '}');
  EXPECT_FALSE(parseJson(objects).has_value());
  // Brackets inside strings, escaped quotes included, do not count.
  EXPECT_TRUE(parseJson("[\"\\\"" + std::string(5000, '{') + "\"]").has_value());
  EXPECT_TRUE(parseJson(nested(kJsonMaxDepth)).has_value());
}

}  // namespace
