/*
 * Turns the level icon JSON into a table keyed by activity and then by level, and holds the fixed
 * colour sets its records refer to by name. load reads the resource and hands an object to parse,
 * which calls IconPrms::fromJson for each level. Fields that are absent or of the wrong type take
 * defaults, so one bad field never costs the whole icon.
 */
#include "app/sceneWidgets/LevelIconPrms.hpp"

#include "app/utilities/FileUtility.hpp"
#include "engine/platform/Console.hpp"

namespace app::LevelIconPrms {

const std::map<std::string, ColorSet>& colorSets() {
  // Built on the first call, then shared. The default of IconPrms::bgPrms looks up
  // kDefaultColorSet here with at(), which throws if that entry is gone.
  static const std::map<std::string, ColorSet> sets = {
      {"lightBlue", {{150, 213, 238}, {228, 243, 250}}}, {"darkBlue", {{44, 53, 93}, {83, 195, 239}}},
      {"lightOrange", {{247, 174, 122}, {77, 90, 165}}}, {"darkOrange", {{240, 131, 107}, {228, 243, 250}}},
      {"lightPink", {{246, 175, 171}, {170, 24, 48}}},   {"babyPink", {{235, 199, 224}, {202, 78, 151}}},
      {"lightGreen", {{110, 188, 130}, {254, 235, 21}}}, {"darkPink", {{237, 107, 143}, {185, 220, 201}}},
      {"darkYellow", {{240, 209, 3}, {43, 159, 55}}},    {"midBlue", {{68, 154, 213}, {0, 47, 61}}},
  };
  return sets;
}

namespace {

float number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string textOf(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  // A label written as a bare integer still works: 7 gives "7", while 7.5 falls through to an
  // empty string.
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  return "";
}

}  // namespace

IconPrms IconPrms::fromJson(const nlohmann::json& j) {
  IconPrms p;
  if (!j.is_object()) return p;
  p.path = textOf(j, "path");
  p.scale = number(j, "scale", 1);
  p.xFactor = number(j, "xFactor", 0);
  p.yFactor = number(j, "yFactor", 0);
  p.text = textOf(j, "text");
  if (auto it = j.find("bottomText"); it != j.end() && it->is_object()) {
    BottomText b;
    b.text = textOf(*it, "text");
    b.x = number(*it, "x", 0);
    b.y = number(*it, "y", 0);
    b.fontSize = number(*it, "fontSize", 20);
    p.bottomText = b;
  }
  std::string set = textOf(j, "bgPrms");
  // An unmatched name leaves bgPrms at the default set it was constructed with.
  if (auto it = colorSets().find(set); it != colorSets().end()) p.bgPrms = it->second;
  return p;
}

IconTable parse(const nlohmann::json& j) {
  IconTable table;
  if (!j.is_object()) return table;
  for (auto a = j.begin(); a != j.end(); ++a) {
    if (!a->is_object()) continue;
    ActivityIcons& rows = table[a.key()];
    // A level whose value is not an object still gets an entry, holding the defaults.
    for (auto l = a->begin(); l != a->end(); ++l) rows.emplace(l.key(), IconPrms::fromJson(l.value()));
  }
  return table;
}

IconTable load(const FileUtility& files) {
  auto j = files.loadFromFile(kResource, Folder::Resource);
  if (!j || !j->is_object()) {
    engine::consoleLine(std::string(kResource) + " is missing or does not decode; the level icons are blank");
    return {};
  }
  return parse(*j);
}

}  // namespace app::LevelIconPrms
