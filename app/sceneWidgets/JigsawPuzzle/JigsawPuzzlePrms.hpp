#pragma once
// The jigsaw rounds' table: by activity id, then level name, the pieces' offsets from the board
// centre and the finished picture's spoken word, read from "sceneWidgets/JigsawPuzzlePrms.json".
// A level's pictures lie in its folder: "puzzle_complete.png" and "piece_<i>.png", i from 1.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game/GamePlayPrmsTable.hpp"

namespace app {

class FileUtility;

namespace JigsawPuzzlePrms {

constexpr const char* kResource = "sceneWidgets/JigsawPuzzlePrms.json";

struct Offset {
  float x = 0, y = 0;  // content units from the board centre
};

struct Record {
  std::vector<Offset> pos;  // one per piece, in piece order
  std::string soundId;
  static Record fromJson(const nlohmann::json& j);
};

// The table (a missing or broken file gives an empty one, with a console line).
GamePlayPrmsTable load(const FileUtility& files);
// The record of an activity's level; an empty record when either is missing.
Record find(const GamePlayPrmsTable& t, const std::string& activityId, const std::string& level);

// "assets/jigsaw_puzzles/<activity>/<level>/".
std::string folder(const std::string& activityId, const std::string& level);

}  // namespace JigsawPuzzlePrms
}  // namespace app
