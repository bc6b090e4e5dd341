/*
 * Reads the level map's themes from JSON and answers lookups by theme key. load passes the decoded
 * file to parse, which keeps the records ThemePrms::fromJson accepts; getThemePrms then always
 * returns some theme, falling back in steps. Optional colours and shades that are absent or
 * malformed keep the defaults from the struct definitions, while the required ones reject the
 * record.
 */
#include "app/sceneWidgets/LevelSelectionUIPrms.hpp"

#include <algorithm>

#include "app/utilities/FileUtility.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app::LevelSelectionUIPrms {

engine::Color color(const Rgb& c, float percentDarker) {
  std::vector<float> f = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
  // darkenColor is given a fraction, so a shade of 10 is passed as 0.1; at 0 the call is skipped.
  if (percentDarker != 0) f = Utility::darkenColor(f, percentDarker / 100.0f);
  return {f[0], f[1], f[2], 1};
}

namespace {

// All or nothing: a triple with a missing or non-numeric component gives no colour. Numeric
// components are cut to whole numbers and clamped, so [300, -5, 20] becomes {255, 0, 20}.
std::optional<Rgb> rgb(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 3) return std::nullopt;
  Rgb c{};
  for (size_t i = 0; i < 3; ++i) {
    if (!(*it)[i].is_number()) return std::nullopt;
    c[i] = std::clamp((*it)[i].get<int>(), 0, 255);
  }
  return c;
}

void readRgb(const nlohmann::json& j, const char* key, Rgb& into) {
  if (auto c = rgb(j, key)) into = *c;
}

void readInt(const nlohmann::json& j, const char* key, int& into) {
  if (auto it = j.find(key); it != j.end() && it->is_number()) into = it->get<int>();
}

}  // namespace

std::optional<ThemePrms> ThemePrms::fromJson(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  auto bg = rgb(j, "bgColor");
  auto path = rgb(j, "pathColor");
  if (!bg || !path) return std::nullopt;
  ThemePrms t;
  if (auto it = j.find("themeType"); it != j.end() && it->is_string()) t.themeType = it->get<std::string>();
  // Any type but "desert" is stored as "garden", so isDesert() splits the themes into exactly two
  // kinds.
  if (t.themeType != "desert") t.themeType = "garden";
  t.bgColor = *bg;
  t.pathColor = *path;
  readRgb(j, "stoneSurfaceColor", t.stoneSurfaceColor);
  readRgb(j, "stoneShadeColor", t.stoneShadeColor);
  readRgb(j, "butterFlyColor", t.butterFlyColor);
  if (auto it = j.find("trees"); it != j.end() && it->is_array()) {
    for (const auto& tj : *it) {
      if (!tj.is_object()) continue;
      Tree tree;
      readRgb(tj, "uperPartColor", tree.uperPartColor);
      readRgb(tj, "lowerPartColor", tree.lowerPartColor);
      readInt(tj, "shade", tree.shade);
      // An object without usable fields still adds a tree in the default colours, and so counts
      // towards the garden's requirement below.
      t.trees.push_back(tree);
    }
  }
  if (auto it = j.find("lowerPlant"); it != j.end() && it->is_object()) {
    readRgb(*it, "bodyColor", t.lowerPlant.bodyColor);
    readRgb(*it, "lineColor", t.lowerPlant.lineColor);
    readInt(*it, "smallShade", t.lowerPlant.smallShade);
    readInt(*it, "bigShade", t.lowerPlant.bigShade);
  }
  if (!t.isDesert() && t.trees.empty()) return std::nullopt;
  return t;
}

ThemeTable parse(const nlohmann::json& j) {
  ThemeTable table;
  if (!j.is_object()) return table;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (auto t = ThemePrms::fromJson(it.value()))
      table.emplace(it.key(), *t);
    else
      engine::consoleLine(std::string(kResource) + ": theme " + engine::printable(it.key()) +
                          " lacks its background or path colour (or a garden its trees); left out");
  }
  return table;
}

ThemeTable load(const FileUtility& files) {
  auto j = files.loadFromFile(kResource, Folder::Resource);
  if (!j || !j->is_object()) {
    engine::consoleLine(std::string(kResource) + " is missing or does not decode; the default theme is used");
    return {};
  }
  return parse(*j);
}

// Tries the requested key, then kDefaultTheme, then a theme built from the struct defaults.
ThemePrms getThemePrms(const ThemeTable& table, const std::string& key) {
  if (auto it = table.find(key); it != table.end()) return it->second;
  engine::consoleLine("level map: no theme " + engine::printable(key) + "; the default theme is used");
  if (auto it = table.find(kDefaultTheme); it != table.end()) return it->second;
  ThemePrms t;
  // The built theme has no trees, which fromJson accepts only for a desert, so it must not stay a
  // garden.
  t.themeType = "desert";
  return t;
}

}  // namespace app::LevelSelectionUIPrms
