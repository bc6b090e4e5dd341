/*
 * Turns the size-matching JSON record into checked tables for the game. Loading reads the resource
 * and hands it to the parser, which passes over bad entries one at a time and judges the whole
 * only at the end. Callers get a value in every case, so they must ask whether it is usable before
 * playing a round.
 */
#include "app/sceneWidgets/SizeMatch/SizeMatchUpData.hpp"

#include <set>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app::SizeMatch {

namespace {
// A key that is absent or holds another type counts as not given, so a quoted "230" yields the
// fallback instead of a conversion exception.
float number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
std::string text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

SizeMatchUpData SizeMatchUpData::load(const WidgetContext& context) {
  ItemCheck check = ItemCheck::from(context);
  std::optional<nlohmann::json> j;
  if (check.files) j = check.files->loadJson(kResource, engine::Folder::Resource);
  if (!j || !j->is_object()) {
    engine::consoleLine(std::string("size matching: ") + kResource + " is missing or not a record of lists");
    return {};
  }
  return parse(*j, check);
}

SizeMatchUpData SizeMatchUpData::parse(const nlohmann::json& j, const ItemCheck& check) {
  SizeMatchUpData d;
  if (!j.is_object()) return d;
  auto list = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : nlohmann::json::array();
  };
  for (const auto& o : list("objects")) {
    if (!o.is_object()) continue;
    ImageSpec spec = ImageSpec::fromJson(o);
    // A rejected object costs only itself; the rest of the list is still read.
    if (auto fault = pictureFault(spec, check)) {
      engine::consoleLine("size matching: object " + spec.path + " dropped: " + *fault);
      continue;
    }
    d.objects.push_back(std::move(spec));
  }
  for (const auto& r : list("basketSizes")) {
    if (!r.is_object()) continue;
    d.basketSizes.push_back({.tag = text(r, "tag"),
                             .width = number(r, "width", 230),
                             .height = number(r, "height", 200),
                             .scale = number(r, "scale", 1),
                             .scaledUp = number(r, "scaledUp", 1)});
  }
  for (const auto& r : list("objectSizes")) {
    if (!r.is_object()) continue;
    d.objectSizes.push_back({.tag = text(r, "tag"), .scale = number(r, "scale", 1)});
  }
  if (!d.usable())
    engine::consoleLine("size matching: the list has no object or its size tables do not pair up");
  return d;
}

bool SizeMatchUpData::usable() const {
  if (objects.empty() || basketSizes.size() != 3 || objectSizes.size() != 3) return false;
  std::set<std::string> baskets, sizes;
  for (auto& b : basketSizes) baskets.insert(b.tag);
  for (auto& o : objectSizes) sizes.insert(o.tag);
  // Two rows tagged small collapse into one set entry, leaving 2 instead of 3, so a duplicate
  // fails here. Equal sets then mean that each basket has an object size with its tag. An empty
  // tag, which text() gives for a missing one, is refused.
  return baskets.size() == 3 && baskets == sizes && !baskets.count("");
}

}  // namespace app::SizeMatch
