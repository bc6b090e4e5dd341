#pragma once
// The spelling rounds' table: by activity id, then level name, the word, its picture and its
// spoken word, read from "sceneWidgets/SpellingGamePlayPrms.json".

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game/GamePlayPrmsTable.hpp"

namespace app {

class FileUtility;

namespace SpellingGamePlayPrms {

constexpr const char* kResource = "sceneWidgets/SpellingGamePlayPrms.json";

struct WordImage {
  std::string path;
  float scale = 1;
  float xFactor = 0, yFactor = 0;  // offsets from the content area's centre
};

struct Record {
  std::string word;
  WordImage wordImage;
  std::string wordSoundId;
  static Record fromJson(const nlohmann::json& j);
};

// The table (a missing or broken file gives an empty one, with a console line).
GamePlayPrmsTable load(const FileUtility& files);
// The record of an activity's level; an empty record when either is missing.
Record find(const GamePlayPrmsTable& t, const std::string& activityId, const std::string& level);

// The word in capitals (ASCII letters), cut into characters, one UTF-8 sequence each; a byte that
// starts no valid sequence is a character of its own.
std::vector<std::string> characters(const std::string& word);

}  // namespace SpellingGamePlayPrms
}  // namespace app
