// The story library's two slow paths: the first-use install of the two demo stories (the list
// written, both archives unpacked aside and their files moved in), and a broken "stories.json"
// rebuilt from 60 stories' folders.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppSettings.hpp"
#include "app/Host.hpp"
#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/files/Files.hpp"
#include "engine/platform/Platform.hpp"

namespace fs = std::filesystem;
namespace sb = app::StoryBotController;

namespace {

// Members are destroyed in reverse order, so the platform, built from the runtime and the files,
// goes before both. Keep it declared last.
struct Library {
  explicit Library(const fs::path& docs) : files(app::builtInResourceDirs(), docs) {
    engine::PlatformOptions po;
    po.headless = true;
    po.settings = app::settingsSchema();
    platform = std::make_unique<engine::Platform>(rt, files, po);
  }
  app::StoryBotBinding binding() {
    return {rt, platform->http(), platform->settings(), files, platform->zip()};
  }
  engine::Runtime rt;
  engine::Files files;
  std::unique_ptr<engine::Platform> platform;
};

// An empty folder under the system's temporary directory. Removing a path that does not exist is
// no error, so a first run and one after an aborted run start alike.
fs::path freshFolder(const std::string& name) {
  fs::path docs = fs::temp_directory_path() / name;
  fs::remove_all(docs);
  fs::create_directories(docs);
  return docs;
}

}  // namespace

// From the first list read to both demo records in place.
static void BM_StoryDemoInstall(benchmark::State& state) {
  const fs::path docs = freshFolder("pimbolo-bench-story-install");
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied before each pass, because an install already on disk would leave nothing to measure.
    fs::remove_all(docs);
    fs::create_directories(docs);
    auto lib = std::make_unique<Library>(docs);
    state.ResumeTiming();
    benchmark::DoNotOptimize(sb::getStoriesList(lib->binding()));
    // The list call can return while the install is still running in the background, so the timed
    // part goes on until it ends, for at most 60000 ms.
    lib->rt.runUntil([&] { return !sb::installRunning(lib->binding()); }, 60000);
    state.PauseTiming();
    if (!fs::exists(docs / "stories/the_lion_king/story_info.json"))
      state.SkipWithError("the install did not finish");
    // Torn down with the timer stopped, and before the next pass deletes the folder it works in.
    lib.reset();
    state.ResumeTiming();
  }
  fs::remove_all(docs);
}
BENCHMARK(BM_StoryDemoInstall)->Unit(benchmark::kMillisecond);

// A list file that does not parse, with 60 created stories (5 pages each) beside the demos.
static void BM_StoryListRebuiltOver60Folders(benchmark::State& state) {
  const fs::path docs = freshFolder("pimbolo-bench-story-rebuild");
  Library lib(docs);
  // The demos are installed first, untimed; they are two of the 62 stories counted at the end.
  sb::getStoriesList(lib.binding());
  lib.rt.runUntil([&] { return !sb::installRunning(lib.binding()); }, 60000);
  for (int i = 0; i < 60; ++i) {
    const std::string id = "story_number_" + std::to_string(i);
    fs::create_directories(docs / "stories" / id);
    nlohmann::json pages = nlohmann::json::array();
    for (int k = 1; k <= 5; ++k)
      pages.push_back(
          {{"text", std::string(300, 'a')},
           {"images",
            {{{"name", "stories/" + id + "/p_" + std::to_string(k) + "_image_1.png"}, {"url", ""}}}},
           {"audio", "stories/" + id + "/audio_" + std::to_string(k) + ".mp3"}});
    // The temporary stream is closed at the end of this statement, so each record is complete on
    // disk before the next is written.
    std::ofstream(docs / "stories" / id / "story_info.json")
        << nlohmann::json{{"title", "Story Number " + std::to_string(i)}, {"story_paragraphs", pages}}.dump();
  }
  size_t listed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // rfind with position 0 matches only at the start of the name, so this is a prefix test.
    for (auto& e : fs::directory_iterator(docs))
      if (e.path().filename().string().rfind("stories.json.bad", 0) == 0) fs::remove(e.path());
    // The array and the object are left open, so parsing fails. Written again each pass, since the
    // loop measures a rebuild and not the reading of a good list.
    std::ofstream(docs / "stories.json") << "{\"stories_list\": [";
    state.ResumeTiming();
    listed = sb::getStoriesList(lib.binding()).size();
  }
  // 60 created stories and 2 demos; the count is that of the last pass.
  if (listed != 62) state.SkipWithError("the rebuilt list does not hold 62 stories");
  fs::remove_all(docs);
}
BENCHMARK(BM_StoryListRebuiltOver60Folders)->Unit(benchmark::kMillisecond);
