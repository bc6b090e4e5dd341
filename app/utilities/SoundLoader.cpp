/*
 * Reads the sound key table from its JSON resource into a map and answers lookups from that map. A
 * bad entry costs only its own key.
 */
#include "app/utilities/SoundLoader.hpp"

#include <nlohmann/json.hpp>

#include "engine/platform/Console.hpp"

namespace app {

SoundLoader SoundLoader::load(const engine::Files& files) {
  auto j = files.loadJson(kTable, engine::Folder::Resource);
  // Tested left to right, so "sounds" is subscripted only once j is known to be an object that
  // holds it.
  if (!j || !j->is_object() || !j->contains("sounds") || !(*j)["sounds"].is_object()) {
    engine::consoleLine(std::string("sounds: no key table in ") + kTable + "; sounds stay silent");
    return {};
  }
  std::map<std::string, std::string> table;
  for (const auto& [key, path] : (*j)["sounds"].items()) {
    // A null, number or nested value is skipped, and the remaining keys still load.
    if (path.is_string())
      table[key] = path.get<std::string>();
    else
      engine::consoleLine("sounds: the key \"" + key + "\" has no file name; it stays silent");
  }
  return SoundLoader(std::move(table));
}

std::optional<std::string> SoundLoader::path(const std::string& key) const {
  auto it = table_.find(key);
  if (it == table_.end()) return std::nullopt;
  return it->second;
}

}  // namespace app
