/*
 * Checks the unpacking of zip archives, both directly through extractNow and in the background
 * through extract, which reports on the main loop. makeZip writes real archives with libzip into a
 * temporary folder, and the tests then look at the ZipResult and at what is on disk. A refusal is
 * judged by the files left behind as well as by the result.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/files/Zip.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;  // name, content ("" + '/' = folder)

// The ASSERT macros return from this helper only, which is why it returns void; the calling test
// runs on after a failure here.
void makeZip(const fs::path& file, const Entries& entries) {
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, content] : entries) {
    if (!name.empty() && name.back() == '/') {
      zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // The last argument 0 leaves the buffer with the caller. libzip reads it as late as zip_close,
    // so entries must outlive that call.
    zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  ASSERT_EQ(zip_close(z), 0);
}

TEST(ZipTest, ExtractsFoldersAndFiles) {
  TempDir tmp;
  makeZip(tmp / "demo.zip", {{"the_tale/", ""},
                             {"the_tale/story_info.json", "{\"title\":\"T\"}"},
                             {"the_tale/p_1_image_1.png", std::string("\x89PNG\0\1", 6)}});
  ZipResult r = ZipExtractor::extractNow(tmp / "demo.zip", tmp / "out");
  EXPECT_TRUE(r.ok) << r.reason;
  // Three entries but two files: the folder entry is not counted.
  EXPECT_EQ(r.filesWritten, 2);
  EXPECT_EQ(readText(tmp / "out/the_tale/story_info.json"), "{\"title\":\"T\"}");
  // The length 6 is given because the content holds a zero byte; without it the string would stop
  // after 4 bytes.
  EXPECT_EQ(readText(tmp / "out/the_tale/p_1_image_1.png"), std::string("\x89PNG\0\1", 6));
}

TEST(ZipTest, AnEntryLeavingTheDestinationRefusesTheWholeArchive) {
  // The second name goes down one folder and up two, so it ends beside the destination just as the
  // first does.
  for (const char* bad : {"../evil.txt", "a/../../evil.txt", "/tmp/evil-abs.txt"}) {
    SCOPED_TRACE(bad);
    TempDir tmp;
    // The harmless entry comes first, so an extractor that checked while writing would leave it
    // behind.
    makeZip(tmp / "bad.zip", {{"good.txt", "fine"}, {bad, "pwned"}});
    ZipResult r = ZipExtractor::extractNow(tmp / "bad.zip", tmp / "out");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("refused entry"), std::string::npos);
    EXPECT_EQ(r.filesWritten, 0);
    EXPECT_FALSE(fs::exists(tmp / "evil.txt"));
    EXPECT_FALSE(fs::exists("/tmp/evil-abs.txt"));
    EXPECT_FALSE(fs::exists(tmp / "out/good.txt"));  // checked before anything is written
  }
}

TEST(ZipTest, ALinkInTheDestinationDoesNotCarryFilesOutside) {
  TempDir tmp;
  fs::create_directories(tmp / "out");
  fs::create_directories(tmp / "elsewhere");
  fs::create_directory_symlink(tmp / "elsewhere", tmp / "out/link");
  // The name holds no ".." and looks harmless as text; only following the link on disk shows where
  // it leads.
  makeZip(tmp / "l.zip", {{"link/x.txt", "x"}});
  ZipResult r = ZipExtractor::extractNow(tmp / "l.zip", tmp / "out");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(fs::exists(tmp / "elsewhere/x.txt"));
}

TEST(ZipTest, ACorruptOrMissingArchiveFailsCleanly) {
  TempDir tmp;
  writeText(tmp / "junk.zip", "this is not a zip archive at all");
  EXPECT_FALSE(ZipExtractor::extractNow(tmp / "junk.zip", tmp / "out").ok);
  EXPECT_FALSE(ZipExtractor::extractNow(tmp / "none.zip", tmp / "out").ok);
  EXPECT_FALSE(fs::exists(tmp / "out"));
}

TEST(ZipTest, BackgroundExtractionsReportOnceEachOnTheMainLoop) {
  TempDir tmp;
  makeZip(tmp / "a.zip", {{"a/1.txt", "1"}});
  makeZip(tmp / "b.zip", {{"../b.txt", "2"}});
  Runtime rt;
  ZipExtractor zip(rt);
  std::vector<std::pair<std::string, bool>> reports;
  const auto mainThread = std::this_thread::get_id();
  bool onMain = true;
  zip.extract(tmp / "a.zip", tmp / "out", [&](const ZipResult& r) {
    onMain = onMain && std::this_thread::get_id() == mainThread;
    reports.emplace_back("a", r.ok);
  });
  zip.extract(tmp / "b.zip", tmp / "out", [&](const ZipResult& r) {
    onMain = onMain && std::this_thread::get_id() == mainThread;
    reports.emplace_back("b", r.ok);
  });
  // The reports arrive while runUntil turns the main loop.
  EXPECT_TRUE(rt.runUntil([&] { return reports.size() == 2; }));
  rt.advance(500);  // and no second report
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(onMain);
  // The two extractions may finish in either order, so the reports are sorted by name before they
  // are compared.
  std::sort(reports.begin(), reports.end());
  EXPECT_EQ(reports[0], std::make_pair(std::string("a"), true));
  EXPECT_EQ(reports[1], std::make_pair(std::string("b"), false));
  EXPECT_EQ(readText(tmp / "out/a/1.txt"), "1");
}

}  // namespace
