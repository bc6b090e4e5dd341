/*
 * Runs FileUtility on real temporary folders, one serving as the resource folder and one as the
 * documents folder, and checks both what its calls return and what is left on disk. Each test
 * builds its own Fixture, so nothing in these folders carries over from one test to the next.
 * Unpacking is the one operation here that answers through a callback, so its test has to run the
 * runtime's loop before looking at the results.
 */
#include <gtest/gtest.h>

#include "app/utilities/FileUtility.hpp"
#include "engine/core/Runtime.hpp"
#include "support/TempDir.hpp"

using app::CopyCode;
using app::FileUtility;
using app::Folder;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;
namespace fs = std::filesystem;

namespace {
// Member order matters: files takes the paths of res and docs, zip takes rt, and fu takes files
// and zip. Members are built in this order and destroyed in reverse, so the folders outlast their
// users.
struct Fixture {
  TempDir res, docs;
  engine::Runtime rt;
  engine::Files files{{res.path()}, docs.path()};
  engine::ZipExtractor zip{rt};
  FileUtility fu{files, zip};
};
}  // namespace

TEST(FileUtility, CopyFileReturnCodes) {
  Fixture f;
  writeText(f.res / "seed.json", "[1]");
  writeText(f.res / "empty.txt", "");
  EXPECT_EQ(f.fu.copyFile("nope.json", Folder::Resource, "x.json"), CopyCode::SourceMissing);
  EXPECT_FALSE(fs::exists(f.docs / "x.json"));
  EXPECT_EQ(f.fu.copyFile("seed.json", Folder::Resource, "seed.json"), CopyCode::Copied);
  // The text differs from the seed's "[1]", so reading it back shows whether the refused copy
  // touched the existing file. The last argument, true in the third copy, allows overwriting.
  writeText(f.docs / "seed.json", "mine");
  EXPECT_EQ(f.fu.copyFile("seed.json", Folder::Resource, "seed.json"), CopyCode::DestinationExists);
  EXPECT_EQ(readText(f.docs / "seed.json"), "mine");
  EXPECT_EQ(f.fu.copyFile("seed.json", Folder::Resource, "seed.json", Folder::Documents, true),
            CopyCode::Copied);
  EXPECT_EQ(readText(f.docs / "seed.json"), "[1]");
  EXPECT_EQ(f.fu.copyFile("empty.txt", Folder::Resource, "e.txt"), CopyCode::Copied);
  EXPECT_TRUE(fs::exists(f.docs / "e.txt"));
  EXPECT_EQ(readText(f.docs / "e.txt"), "");
  // A destination that cannot be written fails and leaves no partial file behind.
  EXPECT_EQ(f.fu.copyFile("seed.json", Folder::Resource, "no/such/dir.json"), CopyCode::Failed);
  // Overwriting is allowed here, so the existing file is not what makes the copy fail: the
  // resource folder is refused as a destination.
  EXPECT_EQ(f.fu.copyFile("seed.json", Folder::Resource, "seed.json", Folder::Resource, true),
            CopyCode::Failed);
}

TEST(FileUtility, JsonRoundTripAndBadFiles) {
  Fixture f;
  // The outer list becomes an object because each element is a pair starting with a string; the
  // inner list of three becomes an array.
  nlohmann::json v = {{"k", {1, "two", nullptr}}, {"b", true}};
  EXPECT_TRUE(f.fu.saveToFile("v.json", v));
  EXPECT_EQ(f.fu.loadFromFile("v.json"), v);
  EXPECT_FALSE(f.fu.loadFromFile("missing.json"));
  writeText(f.docs / "bad.json", "{not json");
  EXPECT_FALSE(f.fu.loadFromFile("bad.json"));
  // An empty name throws, whereas a missing or unparsable file just gives an empty result.
  EXPECT_THROW(f.fu.loadFromFile(""), std::invalid_argument);
  EXPECT_THROW(f.fu.fileExists(""), std::invalid_argument);
  // Writes go through a temporary file: nothing else is left in the folder.
  size_t n = 0;
  for (auto& e : fs::directory_iterator(f.docs.path())) n += e.path().filename() == "v.json" ? 0 : 1;
  EXPECT_EQ(n, 1u);  // bad.json only
}

TEST(FileUtility, NamesFromOutsideStayInTheirFolder) {
  Fixture f;
  // The file sits beside the documents folder and its name starts with that folder's name. For a
  // folder T it is T-outside.json, which a bare string-prefix comparison of paths would take for
  // something inside T.
  writeText(f.docs.path().parent_path() / (f.docs.path().filename().string() + "-outside.json"), "{}");
  std::string escape = "../" + f.docs.path().filename().string() + "-outside.json";
  // The file does exist, so false here means the name was refused.
  EXPECT_FALSE(f.fu.fileExists(escape));
  EXPECT_FALSE(f.fu.loadFromFile(escape));
  EXPECT_FALSE(f.fu.saveToFile("../evil.json", 1));
  EXPECT_FALSE(f.fu.saveToFile("/tmp/evil.json", 1));
  EXPECT_FALSE(fs::exists(f.docs.path().parent_path() / "evil.json"));
  f.fu.createFolder("../up");
  EXPECT_FALSE(fs::exists(f.docs.path().parent_path() / "up"));
  // Absolute paths of moveFolder must lie in the documents folder.
  TempDir other;
  writeText(other / "keep.txt", "k");
  fs::create_directories(f.docs / "dst");
  // The destination is valid, so only the source lies outside the documents folder.
  f.fu.moveFolder(other.path().string(), (f.docs / "dst").string());
  EXPECT_TRUE(fs::exists(other / "keep.txt"));
  // This file lies next to the temporary folder, not in it, so the test removes it itself.
  fs::remove(f.docs.path().parent_path() / (f.docs.path().filename().string() + "-outside.json"));
}

TEST(FileUtility, FoldersAreMadeMovedAndRemovedLevelByLevel) {
  Fixture f;
  f.fu.createFolder("stories//a///b/");
  EXPECT_TRUE(fs::is_directory(f.docs / "stories/a/b"));
  f.fu.createFolder("stories/a/c");  // existing levels are reported, the missing one is made
  EXPECT_TRUE(fs::is_directory(f.docs / "stories/a/c"));

  writeText(f.docs / "stories/src/one.txt", "1");
  writeText(f.docs / "stories/src/two.txt", "2");
  f.fu.createFolder("stories/dst");
  // moveFolder takes absolute paths, unlike the calls around it, and moves the contents only: the
  // source folder stays, empty.
  f.fu.moveFolder((f.docs / "stories/src").string(), (f.docs / "stories/dst").string());
  EXPECT_EQ(readText(f.docs / "stories/dst/one.txt"), "1");
  EXPECT_EQ(readText(f.docs / "stories/dst/two.txt"), "2");
  EXPECT_TRUE(fs::is_directory(f.docs / "stories/src"));
  EXPECT_TRUE(fs::is_empty(f.docs / "stories/src"));

  f.fu.deleteFolder("stories/src");
  EXPECT_FALSE(fs::exists(f.docs / "stories/src"));
  // Not recursive: a folder holding a non-empty sub-folder stays.
  writeText(f.docs / "stories/a/b/deep.txt", "d");
  // At this point stories/a holds b, with a file in it, and the empty c. Only c goes.
  f.fu.deleteFolder("stories/a");
  EXPECT_TRUE(fs::exists(f.docs / "stories/a/b/deep.txt"));
  EXPECT_FALSE(fs::exists(f.docs / "stories/a/c"));
  // Deleting a folder that does not exist must pass quietly.
  f.fu.deleteFolder("nothing/here");

  writeText(f.res / "tree/x.txt", "x");
  writeText(f.res / "tree/sub/y.txt", "y");
  // Unlike deletion, copying goes down into sub-folders, and it makes the missing levels copy/of
  // on the way.
  f.fu.copyFolder("tree", Folder::Resource, "copy/of/tree");
  EXPECT_EQ(readText(f.docs / "copy/of/tree/sub/y.txt"), "y");
  f.fu.deleteFile("copy/of/tree/x.txt");
  EXPECT_FALSE(fs::exists(f.docs / "copy/of/tree/x.txt"));
  EXPECT_TRUE(f.fu.filePathExists((f.docs / "copy/of/tree/sub/y.txt").string()));
  EXPECT_FALSE(f.fu.filePathExists(""));
}

TEST(FileUtility, UncompressReportsLaterOnTheLoop) {
  Fixture f;
  writeText(f.docs / "broken.zip", "not a zip");
  std::vector<bool> results;
  f.fu.uncompress("broken.zip", Folder::Documents, Folder::Documents,
                  [&](bool ok) { results.push_back(ok); });
  f.fu.uncompress("../escape.zip", Folder::Documents, Folder::Documents,
                  [&](bool ok) { results.push_back(ok); });
  // Even failures that could be known at once are not reported from inside the call, so callers
  // can rely on the callback coming later.
  EXPECT_TRUE(results.empty());
  f.rt.runUntil([&] { return results.size() == 2; });
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
}
