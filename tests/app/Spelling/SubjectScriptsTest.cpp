// The twenty spelling and memory activities played through the binary by a driver script, as a
// child would: from the thumbnail, every tile in the word's order or each pair's two cards, two
// rounds, then the main menu. The resources give the activity two levels, so round one is level 2
// and round two level 1 whatever the draws.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// The shipped catalogue with the activity cut to its first two levels.
nlohmann::json twoLevels(const std::string& id) {
  nlohmann::json c = readJson(std::string(PIMBOLO_SOURCE_RESOURCES) + "/game/parameters.json");
  auto& levels = c["games"][id]["levels"];
  levels.erase(levels.begin() + 2, levels.end());
  return c;
}

std::string spellingScript(const std::string& id) {
  auto table = readJson(std::string(PIMBOLO_SOURCE_RESOURCES) + "/sceneWidgets/SpellingGamePlayPrms.json");
  std::ostringstream s;
  s << "wait 5000\ntapid " << id << "\nwait 600\nscene\n";
  for (const char* level : {"level_2", "level_1"}) {
    const size_t n = table[id][level]["word"].get<std::string>().size();
    s << "wait 3100\n";
    for (size_t k = 1; k <= n; ++k) s << "tapid tile_" << k << "\nwait 1700\n";
    s << "wait 10000\n";
  }
  s << "wait 600\nscene\n";
  return s.str();
}

std::string pairsScript(const std::string& id) {
  std::ostringstream s;
  s << "wait 5000\ntapid " << id << "\nwait 600\nscene\n";
  for (int pairs : {3, 2}) {
    s << "wait 2500\n";
    for (int p = 1; p <= pairs; ++p)
      s << "tapid card_" << p << "_a\nwait 700\ntapid card_" << p << "_b\nwait 700\n";
    s << "wait 10000\n";
  }
  s << "wait 600\nscene\n";
  return s.str();
}

const char* kSubjects[] = {"123",        "abc",           "birds",  "colours",   "fruits",
                           "first_word", "parts_of_body", "shapes", "transport", "vegetables"};

void play(const std::string& id, const std::string& scene, const std::string& script) {
  SCOPED_TRACE(id);
  testsupport::TempDir docs, res;
  testsupport::writeText(res / "game/parameters.json", twoLevels(id).dump());
  testsupport::writeText(docs / "play.txt", script);
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(),
                               "--resources", res.path().string(), "--script", (docs / "play.txt").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "scene: " + scene + "\nscene: scene.MainScrollMenu\n") << run.errors;
}

}  // namespace

TEST(SubjectScripts, EverySpellingActivitySpellsTwoWordsThenLeavesForTheMenu) {
  for (const char* subject : kSubjects) {
    const std::string id = std::string(subject) + "_spelling_game";
    play(id, "scene.SpellingPlayActivity", spellingScript(id));
  }
}

TEST(SubjectScripts, EveryMemoryActivityFindsTwoDealsOfPairsThenLeavesForTheMenu) {
  for (const char* subject : kSubjects) {
    const std::string id = std::string(subject) + "_pair_matching_game";
    play(id, "scene.MatchingPairPlayActivity", pairsScript(id));
  }
}
