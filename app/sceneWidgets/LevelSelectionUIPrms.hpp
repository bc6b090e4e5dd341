#pragma once
// The level map's theme table: one record per theme key (the background colour as "R_G_B"),
// read from "sceneWidgets/LevelSelectionUIPrms.json". Colours are 0-255 triples; `color` turns
// one into the fractions the engine draws with.

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Geometry.hpp"

namespace app {

class FileUtility;

namespace LevelSelectionUIPrms {

constexpr const char* kResource = "sceneWidgets/LevelSelectionUIPrms.json";
constexpr const char* kDefaultTheme = "239_236_201";

using Rgb = std::array<int, 3>;

// The colour as fractions; `percentDarker` takes that share off every component.
engine::Color color(const Rgb& c, float percentDarker = 0);

struct Tree {
  Rgb uperPartColor{90, 156, 110};
  Rgb lowerPartColor{11, 113, 50};
  int shade = 10;  // per cent by which the background is darkened for the tree's shadow
};

struct LowerPlant {
  Rgb bodyColor{196, 204, 99};
  Rgb lineColor{77, 160, 52};
  int smallShade = 5;
  int bigShade = 10;
};

struct ThemePrms {
  std::string themeType = "garden";
  Rgb bgColor{239, 236, 201};
  Rgb pathColor{225, 213, 179};
  Rgb stoneSurfaceColor{254, 250, 216};
  Rgb stoneShadeColor{227, 224, 190};
  std::vector<Tree> trees;  // garden only
  Rgb butterFlyColor{255, 255, 255};
  LowerPlant lowerPlant;  // desert only

  bool isDesert() const { return themeType == "desert"; }
  // A record without the colours a map needs (background, path, and a tree for a garden) gives
  // nothing.
  static std::optional<ThemePrms> fromJson(const nlohmann::json& j);
};

using ThemeTable = std::map<std::string, ThemePrms>;

// The table as read; rows that cannot be drawn are left out with a console line, and a missing
// or broken file gives an empty table (also with a line).
ThemeTable load(const FileUtility& files);
ThemeTable parse(const nlohmann::json& j);

// The theme of `key`. A key without a usable row gets the default theme (with a console line);
// when the table lacks that too, the default theme's own colours.
ThemePrms getThemePrms(const ThemeTable& table, const std::string& key);

}  // namespace LevelSelectionUIPrms
}  // namespace app
