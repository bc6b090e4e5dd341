/*
 * Reads the toy list from JSON and accepts it whole or not at all. load fetches the resource and
 * hands it to parse, which checks each record in turn and stops at the first fault with a console
 * line.
 */
#include "app/sceneWidgets/ToysRoom/GoodsData.hpp"

#include <filesystem>

#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app {

std::string GoodsItem::stem() const {
  return std::filesystem::path(imgData.path).stem().string();
}

std::optional<GoodsData> GoodsData::parse(const nlohmann::json& j, const ItemCheck& check,
                                          const std::string& name) {
  if (!j.is_array()) {
    engine::consoleLine(name + ": not a list of toys");
    return std::nullopt;
  }
  GoodsData d;
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& r = j[i];
    // Counts from 1 so that the message shows the same number as the toy's id.
    const std::string at = name + ": toy " + std::to_string(i + 1) + ": ";
    if (!r.is_object() || !r.contains("imgData") || !r["imgData"].is_object()) {
      engine::consoleLine(at + "no imgData");
      return std::nullopt;
    }
    GoodsItem item;
    item.imgData = ImageSpec::fromJson(r["imgData"]);
    const nlohmann::json& f =
        r["imgData"].contains("bubbleYFactor") ? r["imgData"]["bubbleYFactor"] : nlohmann::json();
    if (!f.is_number()) {
      engine::consoleLine(at + "no bubbleYFactor");
      return std::nullopt;
    }
    item.bubbleYFactor = f.get<float>();
    if (std::optional<std::string> fault = pictureFault(item.imgData, check)) {
      engine::consoleLine(at + *fault);
      return std::nullopt;
    }
    d.toys.push_back(std::move(item));
  }
  if (d.toys.size() < kShelfPlaces) {
    engine::consoleLine(name + ": " + std::to_string(d.toys.size()) + " toys; a shelf deals nine");
    return std::nullopt;
  }
  return d;
}

std::optional<GoodsData> GoodsData::load(const ItemCheck& check, const std::string& resource) {
  std::optional<nlohmann::json> j;
  // Without a file service j stays empty and is reported like a missing file.
  if (check.files) j = check.files->loadJson(resource, engine::Folder::Resource);
  if (!j) {
    engine::consoleLine(resource + " is missing or is not JSON; the toys room cannot play");
    return std::nullopt;
  }
  return parse(*j, check, resource);
}

}  // namespace app
