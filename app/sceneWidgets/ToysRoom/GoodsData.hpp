#pragma once
// The toys room's fifteen toys as a data resource: a list of records, each one picture
// (`imgData`, an ImageSpec) with `bubbleYFactor`, how far the toy's silhouette sits from the
// think bubble's centre. A toy's id is its position in the list, from 1.

#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"

namespace app {

struct GoodsItem {
  ImageSpec imgData;
  float bubbleYFactor = 0;  // content units, downward from the bubble picture's centre
  // The picture's file name without folder or extension ("robot"), as the toy's ids use it.
  std::string stem() const;
};

struct GoodsData {
  static constexpr const char* kResource = "sceneWidgets/ToysRoom/GoodsData.json";
  static constexpr size_t kShelfPlaces = 9;  // a shelf deals nine different toys

  std::vector<GoodsItem> toys;

  // By id, from 1.
  const GoodsItem& at(int id) const { return toys.at(static_cast<size_t>(id - 1)); }
  int size() const { return static_cast<int>(toys.size()); }

  // Reads and checks the list: a list that is missing or malformed, a record without a usable
  // picture (the file missing, no size), or fewer toys than a shelf deals gives nothing, with a
  // console line naming the fault. Ids are positions, so one bad record spoils the list.
  static std::optional<GoodsData> load(const ItemCheck& check, const std::string& resource = kResource);
  static std::optional<GoodsData> parse(const nlohmann::json& j, const ItemCheck& check,
                                        const std::string& name);
};

}  // namespace app
