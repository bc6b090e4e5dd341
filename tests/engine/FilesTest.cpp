/*
 * Exercises file access below a documents folder that can be written and a list of resource
 * folders that are searched in order. The tests lay out real files in a temporary folder, call
 * Files, and then read the disk directly, so that a returned result is compared with what actually
 * happened. They cover names that climb out of their folder, writes that fail midway, copying,
 * moving and removing, and JSON that cannot be decoded. Failures come back as false, an empty
 * optional or a CopyResult. The last test covers the choice of the user data folder from the
 * environment's values.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <optional>

#include "engine/files/Files.hpp"
#include "engine/files/Json.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared: tmp has to come first because the paths
  // derive from it, and files last because it takes them all.
  TempDir tmp;
  fs::path docs = tmp / "docs";
  fs::path pack = tmp / "pack";
  fs::path builtIn = tmp / "res";
  // The pack folder stands before the built-in one, so it wins when both hold a name.
  Files files{{pack, builtIn}, docs};
};

TEST_F(FilesTest, NamesThatLeaveTheirFolderAreRefusedEverywhere) {
  // The file really exists, so a read that fails below was refused and did not merely miss.
  writeText(tmp / "outside.txt", "secret");
  writeText(builtIn / "inside.txt", "ok");
  // The last name has a NUL in the middle; its length is given because a plain literal would end
  // at the NUL.
  for (const std::string& rel : std::vector<std::string>{
           "/etc/passwd", "../outside.txt", "a/../../outside.txt", "..", "a/../..", std::string("a\0b", 3)}) {
    SCOPED_TRACE(rel);
    EXPECT_FALSE(files.write(rel, "x"));
    EXPECT_FALSE(files.read(rel).has_value());
    EXPECT_FALSE(files.exists(rel));
    EXPECT_FALSE(files.findResource(rel).has_value());
    EXPECT_FALSE(files.createFolder(rel + "/sub"));
    // A refused destination is reported as Failed, while a refused source, on the next line, looks
    // the same as one that does not exist.
    EXPECT_EQ(files.copyFile("inside.txt", Folder::Resource, rel, true), CopyResult::Failed);
    EXPECT_EQ(files.copyFile(rel, Folder::Documents, "copy.txt", true), CopyResult::SourceMissing);
    EXPECT_FALSE(files.removeFolder(rel));
  }
  EXPECT_EQ(readText(tmp / "outside.txt"), "secret");
  EXPECT_FALSE(fs::exists(docs / "copy.txt"));
  // The documents folder itself is never removed.
  EXPECT_FALSE(files.removeFolder(""));
  // This name reduces to the documents folder itself, just like the empty one.
  EXPECT_FALSE(files.removeFolder("a/.."));
  EXPECT_TRUE(fs::is_directory(docs));
  // ".." inside the folder is fine.
  ASSERT_TRUE(files.createFolder("a"));
  // Folder b does not exist, so the name has to be reduced to a/c.txt before it reaches the file
  // system, which would otherwise fail on a/b.
  EXPECT_TRUE(files.write("a/./b/../c.txt", "in"));
  EXPECT_EQ(readText(docs / "a" / "c.txt"), "in");
}

TEST_F(FilesTest, ResourcesAreSearchedInOrder) {
  writeText(pack / "game/p.json", "pack");
  writeText(builtIn / "game/p.json", "built-in");
  writeText(builtIn / "only.txt", "second");
  EXPECT_EQ(files.read("game/p.json", Folder::Resource), "pack");
  EXPECT_EQ(files.read("only.txt", Folder::Resource), "second");
  EXPECT_FALSE(files.read("none.txt", Folder::Resource).has_value());
  auto listed = files.list("game", Folder::Resource);
  ASSERT_TRUE(listed.has_value());
  // Both folders hold game/p.json, but the merged listing names it once.
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].name, "p.json");
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(files.write("AppData.txt", "old content"));
  // Cut writes off after 16 bytes, as a full disk or a crash mid-write would.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 16;
  // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the process.
  setrlimit(RLIMIT_FSIZE, &small);
  bool wrote = files.write("AppData.txt", std::string(4096, 'n'));
  // Put back before any check, since the limit holds for the whole process and would also cut off
  // other files it writes.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(readText(docs / "AppData.txt"), "old content");
  // No temporary file is left beside it.
  auto entries = files.list("");
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].name, "AppData.txt");
  // And a write that succeeds replaces the content whole.
  EXPECT_TRUE(files.write("AppData.txt", "new"));
  EXPECT_EQ(readText(docs / "AppData.txt"), "new");
}

TEST_F(FilesTest, CopyFileResults) {
  writeText(builtIn / "seed.json", "seed");
  writeText(builtIn / "empty.json", "");
  EXPECT_EQ(files.copyFile("missing.json", Folder::Resource, "a.json", true), CopyResult::SourceMissing);
  EXPECT_EQ(files.copyFile("seed.json", Folder::Resource, "a.json", false), CopyResult::Copied);
  ASSERT_TRUE(files.write("a.json", "mine"));
  // Without the overwrite flag an existing destination is kept, and the result tells this apart
  // from a failure.
  EXPECT_EQ(files.copyFile("seed.json", Folder::Resource, "a.json", false), CopyResult::DestinationExists);
  EXPECT_EQ(readText(docs / "a.json"), "mine");
  EXPECT_EQ(files.copyFile("seed.json", Folder::Resource, "a.json", true), CopyResult::Copied);
  EXPECT_EQ(readText(docs / "a.json"), "seed");
  // An empty source is still a source: it is copied, not reported as missing.
  EXPECT_EQ(files.copyFile("empty.json", Folder::Resource, "e.json", false), CopyResult::Copied);
  EXPECT_TRUE(fs::exists(docs / "e.json"));
  // copyFile does not create the destination's missing parent folders.
  EXPECT_EQ(files.copyFile("seed.json", Folder::Resource, "no/such/dir/x.json", false), CopyResult::Failed);
}

TEST_F(FilesTest, FolderOperations) {
  // Doubled and trailing slashes are accepted and lead to the same folder as the plain name below.
  EXPECT_TRUE(files.createFolder("stories//the_tale/"));
  EXPECT_TRUE(files.createFolder("stories/the_tale"));  // already there
  EXPECT_TRUE(fs::is_directory(docs / "stories" / "the_tale"));

  writeText(docs / "unzipped/the_tale/story_info.json", "{}");
  writeText(docs / "unzipped/the_tale/audio_1.mp3", "mp3");
  // The destination already exists, so the contents move into it; the source folder stays behind,
  // empty.
  EXPECT_TRUE(files.moveFolder("unzipped/the_tale", "stories/the_tale"));
  EXPECT_EQ(readText(docs / "stories/the_tale/audio_1.mp3"), "mp3");
  auto left = files.list("unzipped/the_tale");
  ASSERT_TRUE(left.has_value());
  EXPECT_TRUE(left->empty());

  writeText(docs / "tree/a.txt", "a");
  writeText(docs / "tree/sub/b.txt", "b");
  EXPECT_TRUE(files.copyFolder("tree", Folder::Documents, "copy"));
  EXPECT_EQ(readText(docs / "copy/sub/b.txt"), "b");
  EXPECT_FALSE(files.copyFolder("no-tree", Folder::Documents, "copy2"));

  EXPECT_TRUE(files.removeFolder("tree"));
  EXPECT_FALSE(fs::exists(docs / "tree"));
  // Removing what is no longer there reports false.
  EXPECT_FALSE(files.removeFolder("tree"));
  EXPECT_TRUE(files.removeFile("copy/a.txt"));
  EXPECT_FALSE(files.removeFile("copy/sub"));  // a folder is not a file
}

TEST_F(FilesTest, JsonDecodingFailuresAreValues) {
  for (const char* text : {"", "{", "{\"a\":}", "nul", "[1,2"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseJson(text).has_value());
  }
  // A null inside valid JSON is a value, distinct from the empty optional that a parse failure
  // gives.
  EXPECT_EQ(parseJson("[1, {\"a\": null}]")->at(1).at("a"), nullptr);

  ASSERT_TRUE(files.write("bad.json", "{not json"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.loadJson("bad.json").has_value());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("bad.json is not valid JSON"), std::string::npos);
  EXPECT_EQ(readText(docs / "bad.json.bad"), "{not json");  // set aside: nothing stored is lost
  EXPECT_FALSE(fs::exists(docs / "bad.json"));
  EXPECT_FALSE(files.loadJson("missing.json").has_value());

  // The whole value has to survive the round trip, nested list and flag included.
  Json v = {{"doodles_list", Json::array({{{"url", "http://x/a.png"}, {"futureLink", true}}})}, {"n", 3}};
  ASSERT_TRUE(files.saveJson("ai_doodle.json", v));
  EXPECT_EQ(files.loadJson("ai_doodle.json"), v);
  // Text that is not valid UTF-8 (a title cut inside a character) is written, not thrown.
  EXPECT_NO_THROW(dumpJson(Json{{"name", std::string("ab\xc3")}}));
  // The byte c3 opens a two-byte UTF-8 character whose second byte is absent; nlohmann's dump
  // throws on that by default.
  EXPECT_TRUE(files.saveJson("cut.json", Json{{"name", std::string("ab\xc3")}}));
  EXPECT_TRUE(files.loadJson("cut.json").has_value());
}

TEST(PathsTest, UserDataFolderFollowsXdgDataHome) {
  TempDir tmp;
  const std::string home = tmp.path().string();
  EXPECT_EQ(userDataFolder(home + "/data", home, "app"), tmp.path() / "data/app");
  // A data path that is not absolute is ignored, and the folder falls back to .local/share under
  // home.
  EXPECT_EQ(userDataFolder("relative/ignored", home, "app"), tmp.path() / ".local/share/app");
  EXPECT_EQ(userDataFolder("", home, "app"), tmp.path() / ".local/share/app");
  // With no home either, the path starts at the current folder.
  EXPECT_EQ(userDataFolder("", "", "app"), fs::path(".") / ".local/share/app");
  Files f({}, userDataFolder("", home, "app"));
  EXPECT_TRUE(f.write("x.txt", "1"));  // created on first use
  EXPECT_TRUE(fs::exists(tmp.path() / ".local/share/app/x.txt"));
}

}  // namespace
