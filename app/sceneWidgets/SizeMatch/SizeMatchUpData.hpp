#pragma once
// Size matching's list: the ten objects (bare 250 x 250 pictures) and the two size tables, one
// row per size for the baskets (picture size, rest scale, the scale while an object hovers over
// it) and one for the objects (the scale of the object picture). The list is one JSON record of
// three named lists; the sizes of the two tables are the match keys and must agree.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"

namespace app {

struct WidgetContext;

namespace SizeMatch {

struct BasketSize {
  std::string tag;                  // "small", "medium", "large"
  float width = 230, height = 200;  // the back and front pictures, content units
  float scale = 1;                  // at rest
  float scaledUp = 1;               // while an object hovers over it
};

struct ObjectSize {
  std::string tag;
  float scale = 1;  // of the 250 x 250 object picture
};

struct SizeMatchUpData {
  static constexpr const char* kResource = "sceneWidgets/SizeMatch/SizeMatchUpData.json";

  std::vector<ImageSpec> objects;
  std::vector<BasketSize> basketSizes;
  std::vector<ObjectSize> objectSizes;

  // The shipped list. Objects whose picture is missing are dropped with a console line; a
  // missing or malformed list, or size tables that do not pair up, give an unusable list.
  static SizeMatchUpData load(const WidgetContext& context);
  static SizeMatchUpData parse(const nlohmann::json& j, const ItemCheck& check);
  // At least one object, and three sizes, each once in both tables.
  bool usable() const;
};

}  // namespace SizeMatch
}  // namespace app
