// The story library on files in a temporary documents folder: the first-use install of the demo
// stories, the version rule, the id rule, a list file that does not parse, archives that try to
// leave their folder, an install cut short, the record conversion and the picture repair.

#include <gtest/gtest.h>
#include <zip.h>

#include <set>
#include <thread>

#include "app/AppSettings.hpp"
#include "app/BadWords.hpp"
#include "app/Host.hpp"
#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "support/AiStandIn.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
namespace sb = app::StoryBotController;
using nlohmann::json;
using standin::AiStandIn;
using standin::Reply;
using testsupport::readText;
using testsupport::writeText;

namespace {

// Ids of the two demo stories, used both as list ids and as folder names under stories/. The tests
// expect the lion first and the turtle second, the order of the shipped demo list.
constexpr const char* kLion = "the_lion_king";
constexpr const char* kTurtle = "timmy_the_adventure_loving_turtle";

// Entry names go into the archive exactly as given, so a test can store a name such as
// "../escaped.txt". A failed ASSERT here returns from this helper only; the calling test goes on
// with whatever archive exists.
void makeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  fs::create_directories(file.parent_path());
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, content] : entries) {
    // The last argument 0 leaves the bytes owned by the caller, and libzip reads them only when
    // the archive is closed. The strings in entries must therefore outlive zip_close, which the
    // reference parameter ensures.
    zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  // The archive is written to disk at this call, so a failure to read a source or to write the
  // file shows up here and not at the adds above.
  ASSERT_EQ(zip_close(z), 0);
}

// A documents folder, and a resource folder in front of the built-in ones for tests that change
// the demo list or archives.
struct Library {
  explicit Library(std::map<std::string, std::string> env = {}) {
    // emplace leaves an existing key alone, so a test that passes its own timeout keeps it and the
    // others get 3000.
    env.emplace("PIMBOLO_HTTP_TIMEOUT_MS", "3000");
    std::vector<fs::path> dirs{res.path()};
    for (auto& d : app::builtInResourceDirs()) dirs.push_back(d);
    files = std::make_unique<engine::Files>(dirs, docs.path());
    engine::PlatformOptions po;
    po.headless = true;
    po.recording = true;
    po.environment = env;
    po.settings = app::settingsSchema();
    platform = std::make_unique<engine::Platform>(rt, *files, po);
  }
  // Built anew on each call from references to the same objects. The tests start an install
  // through one binding and wait for it through another, so the running state must not depend on a
  // particular binding object.
  app::StoryBotBinding binding() {
    return {rt, platform->http(), platform->settings(), *files, platform->zip()};
  }
  json list() { return sb::getStoriesList(binding()); }
  // Turns the loop until no install is running, with a limit of 20000. Tests call it after list(),
  // which only starts the install; records and folders may be looked at once this returns. A
  // timeout is reported as a failure but does not stop the test.
  void settle() {
    EXPECT_TRUE(rt.runUntil([&] { return !sb::installRunning(binding()); }, 20000));
  }
  // Reads the list from disk and not through the library, so a test sees what was really written,
  // including members that list() leaves out, such as the version. Text that is not JSON throws.
  json stored() { return json::parse(readText(docs / "stories.json")); }
  // Puts a demo list in the front resource folder, where it hides the built-in one. Call it before
  // the list() that should see it.
  void resourceList(const std::string& text) {
    writeText(res / "sceneWidgets/Stories/DemoStories/stories.json", text);
  }
  // Names directly inside the documents folder, files and folders alike. Comparing the whole set
  // reveals any temporary file or stray archive entry an install leaves there.
  std::set<std::string> top() {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(docs.path()))
      if (e.path().filename() != ".device_id")
        names.insert(e.path().filename().string());  // the platform's own
    return names;
  }
  json record(const std::string& id) {
    return json::parse(readText(docs / ("stories/" + id + "/story_info.json")));
  }

  // The order matters: members are destroyed in reverse, so platform goes before files and rt,
  // which it was built on, and the temporary folders go last.
  testsupport::TempDir docs, res;
  engine::Runtime rt;
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<engine::Platform> platform;
};

// Keeps the order of the list, since tests check positions too. An entry without an id gives an
// empty string, which shows up as a mismatch instead of throwing.
std::vector<std::string> ids(const json& list) {
  std::vector<std::string> out;
  for (auto& e : list) out.push_back(e.value("id", ""));
  return out;
}

// Counts the starts of words, not the blanks, so "a  b" gives 2 and leading or trailing blanks add
// nothing.
size_t words(const std::string& s) {
  size_t n = 0;
  bool in = false;
  // isspace is undefined for negative values, and bytes of letters outside ASCII can be negative
  // as plain char; reading them as unsigned char avoids that.
  for (unsigned char c : s) {
    if (std::isspace(c))
      in = false;
    else if (!in)
      in = true, ++n;
  }
  return n;
}

}  // namespace

TEST(StoryLibrary, AFreshInstallListsTheDemosAndInstallsTheirFoldersWithNothingLeftAtTheTop) {
  Library lib;
  // The list is complete at once, before the folders are unpacked, which is why it can be checked
  // ahead of settle().
  const json list = lib.list();
  EXPECT_EQ(list,
            json::parse(readText(fs::path(PIMBOLO_SOURCE_DIR) /
                                 "resources/sceneWidgets/Stories/DemoStories/stories.json"))["stories_list"]);
  EXPECT_EQ(ids(list), (std::vector<std::string>{kLion, kTurtle}));
  for (auto& e : list) EXPECT_EQ(e["notDeleteable"], true);
  EXPECT_TRUE(fs::is_directory(lib.docs / "stories"));
  lib.settle();
  EXPECT_EQ(lib.top(), (std::set<std::string>{"stories", "stories.json"}));
  for (const char* id : {kLion, kTurtle}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(fs::exists(lib.docs / ("stories/" + std::string(id) + "/story_info.json")));
  }
  // A second read starts nothing and changes nothing.
  const std::string before = readText(lib.docs / "stories.json");
  EXPECT_EQ(lib.list(), list);
  EXPECT_FALSE(sb::installRunning(lib.binding()));
  EXPECT_EQ(readText(lib.docs / "stories.json"), before);
}

TEST(StoryLibrary, TheDemoStoriesHoldTheirFilesInTheirOwnFolderAndGentlePages) {
  Library lib;
  lib.list();
  lib.settle();
  const auto badWords = app::BadWords::load(*lib.files);
  // With an empty word list the check on each page below would pass without testing anything, so
  // the test stops here.
  ASSERT_FALSE(badWords.empty());
  const std::map<std::string, size_t> pages = {{kLion, 6}, {kTurtle, 5}};
  for (const auto& [id, count] : pages) {
    SCOPED_TRACE(id);
    const json r = lib.record(id);
    // An ASSERT because the loop below indexes up to count, and reading past the end of a const
    // json array is undefined.
    ASSERT_EQ(r["story_paragraphs"].size(), count);
    std::set<std::string> named;
    for (size_t k = 0; k < count; ++k) {
      const json& p = r["story_paragraphs"][k];
      const std::string text = p["text"];
      EXPECT_LE(words(text), 50u) << text;
      EXPECT_LE(text.size(), 380u) << text;
      EXPECT_FALSE(sb::containsListedWord(text, badWords)) << text;
      const json& ref = p["images"][0];
      // The lion's record has the current form, the turtle's the older bare text.
      const std::string image = id == kLion ? ref["name"].get<std::string>() : ref.get<std::string>();
      if (id == kLion) {
        EXPECT_EQ(ref["url"], "");
      }
      for (const std::string& path : {image, p["audio"].get<std::string>()}) {
        // The result is an optional, so this holds only if the path was accepted and came back
        // unchanged.
        EXPECT_EQ(sb::pathInStory(id, path), path);
        EXPECT_TRUE(fs::is_regular_file(lib.docs / path)) << path;
        named.insert(fs::path(path).filename().string());
      }
      EXPECT_TRUE(sb::beginsAsMp3((lib.docs / p["audio"].get<std::string>()).string()));
    }
    named.insert("story_info.json");
    // The sets are compared whole, so both a file the record names but the folder lacks and a file
    // no page names make the test fail.
    std::set<std::string> present;
    for (auto& e : fs::directory_iterator(lib.docs / ("stories/" + id)))
      present.insert(e.path().filename().string());
    EXPECT_EQ(present, named) << "the folder holds exactly what its record names";
  }
}

TEST(StoryLibrary, ANewResourceVersionInstallsAgainAndKeepsTheStoredEntries) {
  struct Case {
    // Both members are fragments of JSON text that end in a comma, so they can be put straight in
    // front of the next member, or be empty.
    const char* stored;    // the stored list's version member, "" for none
    const char* resource;  // the resource list's
    bool installs;
  };
  const Case cases[] = {
      {R"("version": 1,)", R"("version": "1",)", true},  // the number 1 and the text 1 differ
      {"", R"("version": 1,)", true},
      {R"("version": 1,)", "", false},  // a resource list without a version never installs again
      {R"("version": 1,)", R"("version": 1,)", false},
      {R"("version": 2,)", R"("version": 1,)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " against " + c.resource);
    Library lib;
    // The first install has to finish before the files are replaced; after that, only the version
    // difference can start another one.
    lib.list();
    lib.settle();
    const std::string entries =
        R"([{"name":"Sunny Day","id":"sunny_day","notDeleteable":false},)"
        R"({"name":"The Lion King","id":"the_lion_king","notDeleteable":true},)"
        R"({"name":"Timmy The Adventure Loving Turtle","id":"timmy_the_adventure_loving_turtle","notDeleteable":true}])";
    // The stored list gains an entry the demos do not have and an unrelated member "kept". Both
    // must survive, whether or not an install runs.
    writeText(lib.docs / "stories.json",
              std::string("{") + c.stored + R"("stories_list": )" + entries + R"(, "kept": {"a": 1}})");
    lib.resourceList(std::string("{") + c.resource + R"("stories_list": )" + entries + "}");
    // This title marks the record. An install replaces it with the archive's record, so finding
    // "changed" afterwards means that nothing was installed.
    writeText(lib.docs / "stories/the_lion_king/story_info.json", R"({"title":"changed"})");

    const json list = lib.list();
    lib.settle();
    EXPECT_EQ(list, json::parse(entries));
    const json stored = lib.stored();
    EXPECT_EQ(stored["kept"], json({{"a", 1}}));
    if (c.installs) {
      // The fragment ends in a comma, so a dummy member closes the object: {"version": "1","x":0}.
      // Comparing json values keeps the text "1" apart from the number 1.
      EXPECT_EQ(stored["version"], json::parse(std::string("{") + c.resource + "\"x\":0}")["version"]);
    }
    EXPECT_EQ(lib.record(kLion).value("title", "") == "changed", !c.installs);
  }
}

// The cases show the rule: ASCII capitals become small, and blanks, tabs, slashes and a leading
// dot become one underscore each. In "../up" the first dot turns into "_", the second stays and
// the slash turns into "_", giving "_._up". Each result must also pass isStoryId.
TEST(StoryLibrary, TheIdRuleNamesOneFolderInsideTheStoriesFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"The Brave Little Fox", "the_brave_little_fox"},
      {"My Big Day", "my_big_day"},
      {"Two  Blanks", "two__blanks"},
      {"MiXeD CaSe", "mixed_case"},
      {"a/b\\c", "a_b_c"},
      {".hidden", "_hidden"},
      {"..", "_."},
      {"../up", "_._up"},
      {"tab\there", "tab_here"},
      {"Sunny_Day", "sunny_day"},
      {"Zoë", "zoë"},  // letters outside ASCII stay as they are
  };
  for (const auto& [title, id] : cases) {
    SCOPED_TRACE(title);
    EXPECT_EQ(sb::storyIdFromTitle(title), id);
    EXPECT_TRUE(sb::isStoryId(id));
  }
  // Ids that did not come from a title may hold anything, so they are checked by themselves:
  // empty, a leading dot, either slash, a capital, a blank, a line break and a length of 256 are
  // refused, and storyFolder gives no path for them.
  for (const std::string& bad :
       {std::string(), std::string(".."), std::string(".x"), std::string("a/b"), std::string("a\\b"),
        std::string("A"), std::string("a b"), std::string("a\nb"), std::string(256, 'a')}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(sb::isStoryId(bad));
    EXPECT_FALSE(sb::storyFolder(bad).has_value());
  }
  // Paths read from records count only inside their story's folder.
  EXPECT_EQ(sb::pathInStory("a", "stories/a/p_1_image_1.png"), "stories/a/p_1_image_1.png");
  // A matching prefix is not enough: "stories/a/../b/x.png" begins correctly but leads to another
  // story. The file must also lie directly in the folder, so "stories/a/sub/x.png" is refused.
  for (const std::string bad : {"/etc/passwd", "stories/a/../b/x.png", "stories/b/x.png", "stories/a/",
                                "stories/a/..", "stories/a/sub/x.png", "x.png", "stories/a\\x.png"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(sb::pathInStory("a", bad).has_value());
  }
}

TEST(StoryLibrary, AListThatDoesNotParseIsSetAsideAndRebuiltFromTheFolders) {
  // Only the first text is malformed JSON. The other two parse, but have a stories_list that is no
  // array or a top level that is no object, and are handled in the same way.
  for (const std::string broken : {"{\"stories_list\": [", "{\"stories_list\": 5}", "[1, 2]"}) {
    SCOPED_TRACE(broken);
    Library lib;
    lib.list();
    lib.settle();
    writeText(lib.docs / "stories/older_tale/story_info.json",
              R"({"title":"Older Tale","story_paragraphs":[]})");
    // Moves this record two hours back so that the two added tales differ clearly in age; the
    // rebuilt list is expected to put the newer one first.
    fs::last_write_time(lib.docs / "stories/older_tale/story_info.json",
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    writeText(lib.docs / "stories/newer_tale/story_info.json",
              R"({"title":"Newer Tale","story_paragraphs":[]})");
    writeText(lib.docs / "stories/newer_tale/p_1_image_1.png", AiStandIn::png());
    writeText(lib.docs / "stories/no_record/p_1_image_1.png", AiStandIn::png());
    const std::string lionRecord = readText(lib.docs / "stories/the_lion_king/story_info.json");
    writeText(lib.docs / "stories.json", broken);

    testing::internal::CaptureStderr();
    const json list = lib.list();
    const std::string console = testing::internal::GetCapturedStderr();
    // The added tales come before the demos. The folder no_record has a picture but no
    // story_info.json, so it gets no entry, though its files stay.
    EXPECT_EQ(ids(list), (std::vector<std::string>{"newer_tale", "older_tale", kLion, kTurtle}));
    EXPECT_EQ(list[0], json({{"name", "Newer Tale"}, {"id", "newer_tale"}, {"notDeleteable", false}}));
    EXPECT_EQ(readText(lib.docs / "stories.json.bad"), broken) << "the broken file is kept beside";
    EXPECT_NE(console.find("stories.json"), std::string::npos) << console;
    EXPECT_EQ(readText(lib.docs / "stories/the_lion_king/story_info.json"), lionRecord);
    EXPECT_TRUE(fs::exists(lib.docs / "stories/newer_tale/p_1_image_1.png"));
    EXPECT_TRUE(fs::exists(lib.docs / "stories/no_record/p_1_image_1.png"));
    EXPECT_FALSE(sb::installRunning(lib.binding())) << "the demos are in place: nothing is installed";
  }
}

TEST(StoryLibrary, ABrokenResourceListKeepsTheStoredListAndInstallsNothing) {
  Library lib;
  lib.resourceList("{ not json");
  testing::internal::CaptureStderr();
  // With no stored list and no readable demo list the answer is an empty array, and no
  // stories.json is written for it.
  EXPECT_EQ(lib.list(), json::array());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("demo list"), std::string::npos);
  EXPECT_FALSE(fs::exists(lib.docs / "stories.json"));
  EXPECT_FALSE(sb::installRunning(lib.binding()));

  // A list already stored is returned as it is and the file stays the same to the byte, even
  // though its version has nothing to be compared with.
  const std::string mine =
      R"({"version":1,"stories_list":[{"name":"Mine","id":"mine","notDeleteable":false}]})";
  writeText(lib.docs / "stories.json", mine);
  EXPECT_EQ(ids(lib.list()), std::vector<std::string>{"mine"});
  EXPECT_EQ(readText(lib.docs / "stories.json"), mine);
  EXPECT_FALSE(sb::installRunning(lib.binding()));
}

TEST(StoryLibrary, AnArchiveWithAnEscapingEntryWritesNothingAndOtherFilesStayInItsFolder) {
  Library lib;
  const fs::path demos = lib.res / "sceneWidgets/Stories/DemoStories";
  // The first entry is a proper record and the third begins with the right folder name but climbs
  // out through "..". One such entry refuses the whole archive, so not even the record is
  // unpacked.
  makeZip(demos / "the_lion_king.zip", {{"the_lion_king/story_info.json", R"({"title":"x"})"},
                                        {"../escaped.txt", "out"},
                                        {"the_lion_king/../../escaped2.txt", "out"}});
  // An archive that also carries files beside its folder: only the folder is taken.
  makeZip(demos / "timmy_the_adventure_loving_turtle.zip",
          {{"timmy_the_adventure_loving_turtle/story_info.json", R"({"title":"T","story_paragraphs":[]})"},
           {"stories.json", "{}"},
           {"AppData.txt", "overwritten"}});
  // The turtle archive carries a file of this name at its top; the text "mine" would be lost if it
  // were unpacked into the documents folder.
  writeText(lib.docs / "AppData.txt", "mine");
  // The capture has to span settle() as well, because the message comes from the install and not
  // necessarily from the read that starts it.
  testing::internal::CaptureStderr();
  lib.list();
  lib.settle();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("the_lion_king could not be installed"), std::string::npos) << console;
  EXPECT_FALSE(fs::exists(lib.docs.path().parent_path() / "escaped.txt"));
  EXPECT_FALSE(fs::exists(lib.docs / "escaped.txt"));
  EXPECT_FALSE(fs::exists(lib.docs / "escaped2.txt"));
  EXPECT_FALSE(fs::exists(lib.docs / "stories/the_lion_king"));
  EXPECT_EQ(ids(lib.stored()["stories_list"]), (std::vector<std::string>{kLion, kTurtle}))
      << "the entry stays";
  EXPECT_EQ(readText(lib.docs / "AppData.txt"), "mine");
  EXPECT_TRUE(fs::exists(lib.docs / "stories/timmy_the_adventure_loving_turtle/story_info.json"));
  EXPECT_EQ(lib.top(), (std::set<std::string>{"AppData.txt", "stories", "stories.json"}));
}

TEST(StoryLibrary, AnInstallCutShortIsFinishedAtTheNextRead) {
  Library lib;
  // What a kill right after the list was written leaves: the list and no records.
  fs::copy_file(fs::path(PIMBOLO_SOURCE_DIR) / "resources/sceneWidgets/Stories/DemoStories/stories.json",
                lib.docs / "stories.json");
  // An empty folder for the lion: the presence of the folder must not count as an installed story,
  // only its record.
  fs::create_directories(lib.docs / "stories/the_lion_king");
  lib.list();
  // The loop has not been turned since list(), so the install just started is still pending here.
  EXPECT_TRUE(sb::installRunning(lib.binding()));
  // A read while the install runs starts no second one.
  lib.list();
  lib.settle();
  EXPECT_TRUE(fs::exists(lib.docs / "stories/the_lion_king/story_info.json"));
  EXPECT_TRUE(fs::exists(lib.docs / "stories/timmy_the_adventure_loving_turtle/story_info.json"));
  EXPECT_EQ(lib.top(), (std::set<std::string>{"stories", "stories.json"}));
}

TEST(StoryLibrary, EntriesRecordsAndTheirConversion) {
  Library lib;
  lib.list();
  lib.settle();
  // A new entry goes to the front of the list and is marked as deletable.
  sb::addNewStoryInList(lib.binding(), "Sunny Day", "sunny_day");
  EXPECT_EQ(lib.list()[0], json({{"name", "Sunny Day"}, {"id", "sunny_day"}, {"notDeleteable", false}}));
  EXPECT_EQ(ids(lib.list()), (std::vector<std::string>{"sunny_day", kLion, kTurtle}));
  // A null list is treated as an empty one: an empty array is both returned and stored.
  EXPECT_EQ(sb::updateStoriesList(lib.binding(), json()), json::array());
  EXPECT_EQ(lib.stored()["stories_list"], json::array());
  EXPECT_EQ(lib.stored()["version"], 1) << "the other keys stay";

  EXPECT_EQ(sb::getStoryWithId(lib.binding(), "no_such_story"), json::object());
  // Joined to the stories folder, this id would lead to the lion's real record, so the empty
  // object shows that the id is refused before any file is read.
  EXPECT_EQ(sb::getStoryWithId(lib.binding(), "../stories/the_lion_king"), json::object());
  // The turtle's record holds bare texts: each becomes {name, url ""}.
  const json before = lib.record(kTurtle);
  sb::updateStoryJsonFile(lib.binding(), kTurtle);
  const json after = lib.record(kTurtle);
  ASSERT_EQ(after["story_paragraphs"].size(), before["story_paragraphs"].size());
  for (size_t k = 0; k < after["story_paragraphs"].size(); ++k)
    EXPECT_EQ(after["story_paragraphs"][k]["images"],
              json::array({{{"name", before["story_paragraphs"][k]["images"][0]}, {"url", ""}}}));
  EXPECT_EQ(sb::getStoryWithId(lib.binding(), kTurtle), after);
  // An unknown story must not be created by the conversion: no folder and no record appear.
  sb::updateStoryJsonFile(lib.binding(), "no_such_story");
  EXPECT_FALSE(fs::exists(lib.docs / "stories/no_such_story"));

  fs::create_directories(lib.docs / "stories/sunny_day");
  writeText(lib.docs / "stories/sunny_day/audio_1.mp3", "x");
  sb::removeStoryFolder(lib.binding(), "sunny_day");
  EXPECT_FALSE(fs::exists(lib.docs / "stories/sunny_day"));
  // Taken as paths, ".." would mean the documents folder and "" the whole stories folder. The
  // lion's record must still be there after both calls.
  sb::removeStoryFolder(lib.binding(), "..");
  sb::removeStoryFolder(lib.binding(), "");
  EXPECT_TRUE(fs::exists(lib.docs / "stories/the_lion_king/story_info.json"));
}

TEST(StoryLibrary, APictureRepairStoresOnlyAPictureAndReportsOnce) {
  AiStandIn ai;
  ASSERT_TRUE(ai.started());
  Library lib;
  lib.list();
  lib.settle();
  // The picture of the first case is taken away, so finding it later proves that the repair stored
  // it.
  fs::remove(lib.docs / "stories/the_lion_king/p_2_image_1.png");
  struct Case {
    std::string url, fileName;
    bool ok;
  };
  ai.server.setDefault("GET", "/files/notfound.png", Reply(404, "not found"));
  ai.server.setDefault("GET", "/files/page.png", Reply(200, "<html>not a picture</html>", "text/html"));
  // One case succeeds. The others fail by status 404, by a body that is no picture, by an
  // unreachable server, by an empty address, and by three file names outside the story's folder.
  const Case cases[] = {
      {ai.fileUrl("p.png"), "stories/the_lion_king/p_2_image_1.png", true},
      {ai.fileUrl("notfound.png"), "stories/the_lion_king/p_3_image_1.png", false},
      {ai.fileUrl("page.png"), "stories/the_lion_king/p_4_image_1.png", false},
      {"http://127.0.0.1:1/unreachable.png", "stories/the_lion_king/p_5_image_1.png", false},
      {"", "stories/the_lion_king/p_6_image_1.png", false},
      {ai.fileUrl("p.png"), "stories/the_lion_king/../../escaped.png", false},
      {ai.fileUrl("p.png"), "/tmp/escaped.png", false},
      {ai.fileUrl("p.png"), "AppData.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName + " from " + c.url);
    const std::string before = fs::exists(lib.docs / c.fileName) ? readText(lib.docs / c.fileName) : "";
    // These two pictures came with the demo install. Without removing them, the checks after the
    // loop could not tell whether a failed download had stored something.
    if (c.fileName.find("p_3") != std::string::npos || c.fileName.find("p_4") != std::string::npos)
      fs::remove(lib.docs / c.fileName);
    int calls = 0;
    app::StoryStatus got;
    sb::retryImageDownload(
        lib.binding(), {.url = c.url, .fileName = c.fileName, .onComplete = [&](const app::StoryStatus& s) {
                          ++calls;
                          got = s;
                        }});
    EXPECT_EQ(calls, 0) << "the answer comes later, on the loop";
    EXPECT_TRUE(lib.rt.runUntil([&] { return calls > 0; }, 10000));
    // Gives the loop further time after the first answer, so that a second call of onComplete
    // would be counted.
    lib.rt.advance(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.status, c.ok);
    if (c.ok) {
      EXPECT_EQ(readText(lib.docs / c.fileName), AiStandIn::png());
    } else {
      // Each kind of failure gives the same reason, including a file name that was refused.
      EXPECT_EQ(got.reason, "Network Failed");
    }
  }
  EXPECT_FALSE(fs::exists(lib.docs / "stories/the_lion_king/p_3_image_1.png"));
  EXPECT_FALSE(fs::exists(lib.docs / "stories/the_lion_king/p_4_image_1.png"));
  EXPECT_FALSE(fs::exists(lib.docs.path().parent_path() / "escaped.png"));
  EXPECT_FALSE(fs::exists("/tmp/escaped.png"));
  // Four cases use this address, but only the first has an accepted file name, so one request is
  // expected.
  EXPECT_EQ(ai.requests("/files/p.png").size(), 1u) << "refused paths send nothing";
}
