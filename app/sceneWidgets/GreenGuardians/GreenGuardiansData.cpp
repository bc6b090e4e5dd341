/*
 * Reads the decoded table in dependency order and gives back either a complete one or an empty
 * one. The type names come first, because they set how many bins are needed and which signs and
 * items are looked up. Reading stops at the first fault, so one load prints at most one console
 * line from here. Loading goes through parsing, so a table that cannot be fetched is reported like
 * a malformed one.
 */
#include "app/sceneWidgets/GreenGuardians/GreenGuardiansData.hpp"

#include <nlohmann/json.hpp>

#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app::greenguardians {

namespace {

// The result is false in every case, so a check can report its fault and leave in one statement.
bool fail(const std::string& why) {
  engine::consoleLine(std::string("green guardians: ") + GreenGuardiansData::kResource + ": " + why +
                      "; no round can be drawn");
  return false;
}

bool picture(const nlohmann::json& j, const ItemCheck& check, const std::string& where, ImageSpec& out) {
  if (!j.is_object()) return fail(where + " is not a picture");
  out = ImageSpec::fromJson(j);
  if (auto why = pictureFault(out, check)) return fail(where + ": " + *why);
  return true;
}

bool read(const nlohmann::json& j, const ItemCheck& check, GreenGuardiansData& d) {
  if (!j.is_object()) return fail("the table is missing or is not an object");
  // An absent key yields null, which fails the array test just as a value of the wrong kind does.
  const auto& types = j.value("garbageTypes", nlohmann::json());
  if (!types.is_array()) return fail("garbageTypes is missing");
  for (const auto& t : types) {
    if (!t.is_string() || t.get<std::string>().empty())
      return fail("garbageTypes holds something not a name");
    for (const auto& seen : d.garbageTypes)
      if (seen == t.get<std::string>()) return fail("garbageTypes names \"" + seen + "\" twice");
    d.garbageTypes.push_back(t.get<std::string>());
  }
  if (static_cast<int>(d.garbageTypes.size()) < GreenGuardiansData::kTypesPerRound)
    return fail("garbageTypes has fewer than two types");
  const auto& baskets = j.value("baskets", nlohmann::json());
  // Spare bins are accepted but not read: with six types, a seventh bin goes unchecked.
  if (!baskets.is_array() || baskets.size() < d.garbageTypes.size())
    return fail("baskets has no bin for every type");
  for (size_t i = 0; i < d.garbageTypes.size(); ++i) {
    ImageSpec s;
    if (!picture(baskets[i], check, "bin " + std::to_string(i + 1), s)) return false;
    d.baskets.push_back(s);
  }
  const auto& signs = j.value("garbageBasketIndicators", nlohmann::json());
  const auto& objects = j.value("garbageObjects", nlohmann::json());
  if (!signs.is_object()) return fail("garbageBasketIndicators is missing");
  if (!objects.is_object()) return fail("garbageObjects is missing");
  for (const auto& t : d.garbageTypes) {
    ImageSpec sign;
    if (!signs.contains(t)) return fail("no sign for " + t);
    if (!picture(signs[t], check, "the sign of " + t, sign)) return false;
    d.garbageBasketIndicators[t] = sign;
    if (!objects.contains(t) || !objects[t].is_array() || objects[t].empty())
      return fail("no items for " + t);
    for (size_t k = 0; k < objects[t].size(); ++k) {
      ImageSpec item;
      if (!picture(objects[t][k], check, t + " item " + std::to_string(k + 1), item)) return false;
      d.garbageObjects[t].push_back(item);
    }
  }
  return true;
}

}  // namespace

GreenGuardiansData GreenGuardiansData::parse(const nlohmann::json& j, const ItemCheck& check) {
  GreenGuardiansData d;
  // The partly filled table is dropped, because its type names alone would make usable() true.
  if (!read(j, check, d)) return {};
  return d;
}

GreenGuardiansData GreenGuardiansData::load(const ItemCheck& check) {
  std::optional<nlohmann::json> j;
  if (check.files) j = check.files->loadJson(kResource, engine::Folder::Resource);
  // Null stands in for a table that was not loaded and fails the first check in read.
  return parse(j ? *j : nlohmann::json(), check);
}

}  // namespace app::greenguardians
