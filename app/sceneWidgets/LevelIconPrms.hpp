#pragma once
// The level map's icon table: by activity id, then by level name, what a level's icon shows and
// in which of the ten colour sets; read from "sceneWidgets/LevelIconPrms.json", where a record
// names its set by the set's name.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/sceneWidgets/LevelSelectionUIPrms.hpp"

namespace app {

class FileUtility;

namespace LevelIconPrms {

constexpr const char* kResource = "sceneWidgets/LevelIconPrms.json";

using LevelSelectionUIPrms::Rgb;

struct ColorSet {
  Rgb iconColor;  // the coloured disc
  Rgb textColor;  // the label and its second line
  Rgb gardenShadeColor{208, 227, 179};
  Rgb desertShadeColor{227, 224, 190};
};

// The ten sets by name: lightBlue, darkBlue, lightOrange, darkOrange, lightPink, babyPink,
// lightGreen, darkPink, darkYellow, midBlue.
const std::map<std::string, ColorSet>& colorSets();
// The set of an icon whose level has no record, or whose record names no known set.
constexpr const char* kDefaultColorSet = "lightBlue";

struct BottomText {
  std::string text;
  float x = 0, y = 0;
  float fontSize = 20;
};

struct IconPrms {
  std::string path;  // drawn at its own size times `scale`
  float scale = 1;
  float xFactor = 0, yFactor = 0;
  std::string text;  // shown (in upper case) when there is no path
  std::optional<BottomText> bottomText;
  ColorSet bgPrms = colorSets().at(kDefaultColorSet);

  static IconPrms fromJson(const nlohmann::json& j);
};

// Level name to icon record, for one activity.
using ActivityIcons = std::map<std::string, IconPrms>;
using IconTable = std::map<std::string, ActivityIcons>;

// A missing or broken file gives an empty table, with a console line.
IconTable load(const FileUtility& files);
IconTable parse(const nlohmann::json& j);

}  // namespace LevelIconPrms
}  // namespace app
