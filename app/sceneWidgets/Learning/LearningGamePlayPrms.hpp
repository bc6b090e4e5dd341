#pragma once
// The learning cards' content table, by activity id and then by level name, read from
// "sceneWidgets/LearningGamePlayPrms.json". Its positions are stored as offsets from the content
// area's centre and resolved against the layout when the table is read.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/Learning/LearningObject.hpp"

namespace app {

class FileUtility;
struct Geometry;

namespace LearningGamePlayPrms {

constexpr const char* kResource = "sceneWidgets/LearningGamePlayPrms.json";

struct WordText {
  std::string text;
  float fontSize = 120;
};

struct WordImage {
  std::string path;
  float scale = 1;
};

// One level's record. A record without letterText is a picture level.
struct LevelPrms {
  std::optional<std::vector<std::string>> letterText;
  WordText wordText;
  std::optional<WordImage> wordImage;
  std::optional<CountingPrms> countingPrms;
  std::optional<std::string> letterSoundId;
  std::string wordSoundId, characterSoundId;
  std::optional<std::string> instructionSoundId;
  std::optional<engine::Color> fontColor;

  static LevelPrms fromJson(const nlohmann::json& j, const Geometry& geo);
};

using ActivityLevels = std::map<std::string, LevelPrms>;
using Table = std::map<std::string, ActivityLevels>;

// Read through the shared content table: a missing file, or one that does not decode, gives an
// empty table with a console line.
Table load(const FileUtility& files, const Geometry& geo);
Table parse(const nlohmann::json& j, const Geometry& geo);
// The record of a level; nothing when the table has none.
const LevelPrms* find(const Table& t, const std::string& activityId, const std::string& level);

}  // namespace LearningGamePlayPrms
}  // namespace app
