#pragma once
// The aqua boat's pictures as a data resource: the three water strips (back, middle, front) and
// the fruits a round draws one of. The game matches by count, so the lists carry no match keys.

#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"

namespace app {

struct FruitsData {
  static constexpr const char* kResource = "sceneWidgets/AquaBoatAdventure/FruitsData.json";

  std::vector<ImageSpec> waterLayers;  // index = sea layer, back to front
  std::vector<ImageSpec> fruits;       // index = a round's fruit

  // Reads the resource and checks it against the assets: a list that is missing, malformed, or
  // too short for a round (fewer than three water layers, no fruit) gives nothing, with a console
  // line naming the fault. A single fruit whose picture is missing is dropped with its own line.
  static std::optional<FruitsData> load(const ItemCheck& check, const std::string& resource = kResource);
  static std::optional<FruitsData> parse(const nlohmann::json& j, const ItemCheck& check,
                                         const std::string& name);
};

}  // namespace app
