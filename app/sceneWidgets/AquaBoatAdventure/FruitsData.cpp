/*
 * Turns a JSON resource into checked picture lists, or into nothing when a round could not be
 * played with them. Loading fetches the JSON and hands it to parsing, which filters each list row
 * by row and then tests what is left. Each rejection writes a console line.
 */
#include "app/sceneWidgets/AquaBoatAdventure/FruitsData.hpp"

#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
std::vector<ImageSpec> images(const nlohmann::json& j, const char* key, const ItemCheck& check,
                              const std::string& name) {
  std::vector<ImageSpec> out;
  // A missing or malformed list comes back empty, and the size checks in parse then reject it.
  if (!j.contains(key) || !j[key].is_array()) return out;
  size_t i = 0;
  for (const nlohmann::json& row : j[key]) {
    // Counted before any row is dropped, so the console number is the row's place in the resource,
    // from 1.
    ++i;
    ImageSpec spec = row.is_object() ? ImageSpec::fromJson(row) : ImageSpec{};
    if (auto fault = pictureFault(spec, check); fault || spec.path.empty()) {
      engine::consoleLine(name + ": " + key + " " + std::to_string(i) +
                          " dropped: " + (fault ? *fault : std::string("no picture")));
      continue;
    }
    out.push_back(std::move(spec));
  }
  return out;
}
}  // namespace

std::optional<FruitsData> FruitsData::parse(const nlohmann::json& j, const ItemCheck& check,
                                            const std::string& name) {
  if (!j.is_object()) {
    engine::consoleLine(name + ": not a table of waterLayers and fruits");
    return std::nullopt;
  }
  FruitsData d;
  d.waterLayers = images(j, "waterLayers", check, name);
  d.fruits = images(j, "fruits", check, name);
  // Counts usable strips only. A dropped row moves later ones up: if the second of four fails,
  // rows 1, 3 and 4 become the layers.
  if (d.waterLayers.size() < 3) {
    engine::consoleLine(name + ": needs three usable waterLayers, has " +
                        std::to_string(d.waterLayers.size()));
    return std::nullopt;
  }
  if (d.fruits.empty()) {
    engine::consoleLine(name + ": has no usable fruit");
    return std::nullopt;
  }
  return d;
}

std::optional<FruitsData> FruitsData::load(const ItemCheck& check, const std::string& resource) {
  std::optional<nlohmann::json> j;
  if (check.files) j = check.files->loadJson(resource, engine::Folder::Resource);
  if (!j) {
    engine::consoleLine(resource + " is missing or is not JSON; the aqua boat cannot play");
    return std::nullopt;
  }
  return parse(*j, check, resource);
}

}  // namespace app
