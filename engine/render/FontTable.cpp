/*
 * Applies a JSON table of font names to the shared Fonts, remembering what each changed name
 * mapped to before. A reload restores those mappings, forgets them and then applies the table
 * found in the current resource folders.
 */
#include "engine/render/FontTable.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/render/Assets.hpp"
#include "engine/render/Fonts.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
// What each name mapped to before the table changed it, so that it can be put back.
std::map<std::string, std::optional<std::string>>& previous() {
  static std::map<std::string, std::optional<std::string>> p;
  return p;
}
}  // namespace

bool loadFontTable(const fs::path& file) {
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  // Parsing without exceptions yields a discarded value for malformed JSON; a stream error other
  // than end of file is given the same value, so the test below catches both.
  if (!in.good() && !in.eof()) doc = nlohmann::json::value_t::discarded;
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("fonts") || !doc["fonts"].is_object()) {
    std::fprintf(stderr, "font table %s cannot be read; the default fonts stand in\n", file.string().c_str());
    return false;
  }
  Fonts& fonts = Fonts::instance();
  for (const auto& [name, candidates] : doc["fonts"].items()) {
    if (Assets::instance().find(name)) continue;  // a real font of that name is in a resource folder
    if (!candidates.is_array()) continue;
    for (const auto& c : candidates) {
      if (!c.is_string()) continue;
      std::string file = c.get<std::string>();
      std::error_code ec;
      bool exists = fs::path(file).is_absolute() ? fs::is_regular_file(file, ec)
                                                 : Assets::instance().find(file).has_value();
      if (!exists) continue;
      // Only the first change is recorded. If a name goes from x to y and then z, x is what gets
      // restored; an empty optional means the name had no entry and is to be unmapped.
      if (!previous().count(name)) previous()[name] = fonts.mapping(name);
      fonts.map(name, file);
      break;
    }
  }
  return true;
}

void loadFontTables() {
  Fonts& fonts = Fonts::instance();
  for (const auto& [name, old] : previous()) {
    if (old)
      fonts.map(name, *old);
    else
      fonts.unmap(name);
  }
  // Cleared before loading, so that the new table records the restored mappings as its starting
  // point.
  previous().clear();
  if (auto table = Assets::instance().find("fonts/fonttable.json")) loadFontTable(*table);
}

}  // namespace engine
