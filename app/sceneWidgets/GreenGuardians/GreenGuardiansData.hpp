#pragma once
// The green guardians' table: the six waste types in their order (a type's position picks its
// bin), the six bins by position, each type's sign and its five waste items. Read from
// resources/sceneWidgets/GreenGuardians/GreenGuardiansData.json and checked as it is read: a
// picture missing from the assets, a missing or malformed list, a type without a bin, a sign or
// an item leaves the table unusable, with a console line naming the fault, and the screen then
// leaves rather than draw a round it cannot show.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"

namespace app::greenguardians {

struct GreenGuardiansData {
  static constexpr const char* kResource = "sceneWidgets/GreenGuardians/GreenGuardiansData.json";
  static constexpr int kTypesPerRound = 2;

  std::vector<std::string> garbageTypes;
  std::vector<ImageSpec> baskets;                                // by type position
  std::map<std::string, ImageSpec> garbageBasketIndicators;      // by type name
  std::map<std::string, std::vector<ImageSpec>> garbageObjects;  // by type name

  // Whether a round can be drawn: two types or more, each with its bin, sign and an item.
  bool usable() const { return !garbageTypes.empty(); }

  // From the decoded table; a fault leaves the result unusable (empty) after its console line.
  static GreenGuardiansData parse(const nlohmann::json& j, const ItemCheck& check);
  static GreenGuardiansData load(const ItemCheck& check);
};

}  // namespace app::greenguardians
