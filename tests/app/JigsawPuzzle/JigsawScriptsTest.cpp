// The ten jigsaw activities played through the binary by a driver script, as a child would: from
// the thumbnail, each piece of level 2 dragged onto the board at its offset, the celebration,
// then level 1 the same way, then the main menu. The resources give the activity two levels, so
// round one is level 2 and round two level 1 whatever the draws.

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

std::string script(const std::string& id) {
  auto table = readJson(std::string(PIMBOLO_SOURCE_RESOURCES) + "/sceneWidgets/JigsawPuzzlePrms.json");
  std::ostringstream s;
  s << "wait 5000\ntapid " << id << "\nwait 600\nscene\n";
  for (const char* level : {"level_2", "level_1"}) {
    const auto& pos = table[id][level]["pos"];
    for (size_t i = 0; i < pos.size(); ++i)
      s << "dragid piece_" << i + 1 << " jigsaw_board 400 " << pos[i]["x"].dump() << " " << pos[i]["y"].dump()
        << "\nwait 300\n";
    s << "wait 10000\n";
  }
  s << "wait 600\nscene\n";
  return s.str();
}

}  // namespace

TEST(JigsawScripts, EveryJigsawIsPiecedTogetherTwiceThenLeavesForTheMenu) {
  for (const char* subject : {"123", "abc", "birds", "colours", "fruits", "first_word", "parts_of_body",
                              "shapes", "transport", "vegetables"}) {
    const std::string id = std::string(subject) + "_jigsaw_puzzle_game";
    SCOPED_TRACE(id);
    nlohmann::json c = readJson(std::string(PIMBOLO_SOURCE_RESOURCES) + "/game/parameters.json");
    auto& levels = c["games"][id]["levels"];
    levels.erase(levels.begin() + 2, levels.end());
    testsupport::TempDir docs, res;
    testsupport::writeText(res / "game/parameters.json", c.dump());
    testsupport::writeText(docs / "play.txt", script(id));
    testsupport::ProgramRun run = testsupport::runProgram(
        {PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--resources",
         res.path().string(), "--script", (docs / "play.txt").string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "scene: scene.JigsawPuzzleActivity\nscene: scene.MainScrollMenu\n") << run.errors;
  }
}
