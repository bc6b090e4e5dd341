/*
 * Turns the level table from JSON into PuzzleLevel values. load() reads the resource and passes it
 * to parse(), which builds each level through PuzzleLevel::fromJson(), and that in turn builds the
 * level's things. Scalar values are checked for type before they are read, and a wrong one leaves
 * the default in place. Records of the wrong shape are skipped one at a time, so the rest of the
 * table stays usable.
 */
#include "app/sceneWidgets/FunPuzzle/Data.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/files/Files.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
// A JSON number can be too large for a float, such as 1e39; the finite check then gives the
// fallback instead of infinity.
float finiteOr(const nlohmann::json& j, const char* key, float fallback) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return fallback;
  const float v = j[key].get<float>();
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

engine::Point PuzzleThing::positionFactor() const {
  const nlohmann::json& more = questionImg.more;
  if (!more.is_object() || !more.contains("positionFactor")) return {0, 0};
  const nlohmann::json& p = more["positionFactor"];
  // Each coordinate falls back separately: a positionFactor holding just x = 40 gives (40, 0).
  return {finiteOr(p, "x", 0), finiteOr(p, "y", 0)};
}

std::string PuzzleThing::stem() const {
  // Just the last extension is removed, so "a.b.png" gives "a.b".
  return std::filesystem::path(answerImg.path).stem().string();
}

PuzzleThing PuzzleThing::fromJson(const nlohmann::json& j) {
  PuzzleThing t;
  t.scale = finiteOr(j, "scale", 1);
  if (j.contains("questionImg")) t.questionImg = ImageSpec::fromJson(j["questionImg"]);
  if (j.contains("answerImg")) t.answerImg = ImageSpec::fromJson(j["answerImg"]);
  // A null or other non-object value leaves this unset, and filledImg() then uses answerImg.
  if (j.contains("updateAnsImg") && j["updateAnsImg"].is_object())
    t.updateAnsImg = ImageSpec::fromJson(j["updateAnsImg"]);
  return t;
}

PuzzleLevel PuzzleLevel::fromJson(const nlohmann::json& j, const std::string& name) {
  PuzzleLevel l;
  if (!j.is_object()) return l;
  if (j.contains("bgImgPath") && j["bgImgPath"].is_string()) l.bgImgPath = j["bgImgPath"].get<std::string>();
  if (j.contains("soundId") && j["soundId"].is_string()) l.soundId = j["soundId"].get<std::string>();
  if (j.contains("threeObjAtOnces") && j["threeObjAtOnces"].is_boolean())
    l.threeObjAtOnces = j["threeObjAtOnces"].get<bool>();
  // A missing list is allowed and passes silently; a list of the wrong type is logged below.
  if (!j.contains("levelData")) return l;
  if (!j["levelData"].is_array()) {
    engine::consoleLine("fun puzzle: " + name + "'s levelData is not a list; the level has no things");
    return l;
  }
  for (const auto& thing : j["levelData"]) {
    if (!thing.is_object()) {
      engine::consoleLine("fun puzzle: " + name + " has a thing that is not a record; it is left out");
      continue;
    }
    PuzzleThing t = PuzzleThing::fromJson(thing);
    // Catches zero and negative scales; a missing or non-numeric one has already become 1.
    if (t.scale <= 0) {
      // A thing drawn at no size could never be seen or dropped.
      std::ostringstream line;
      line << "fun puzzle: a thing of " << name << " has the scale " << t.scale << "; it is shown at 1";
      engine::consoleLine(line.str());
      t.scale = 1;
    }
    l.levelData.push_back(std::move(t));
  }
  return l;
}

Data Data::load(const engine::Files& files) {
  std::optional<nlohmann::json> j = files.loadJson(kResource, engine::Folder::Resource);
  if (!j) {
    engine::consoleLine(std::string("fun puzzle: ") + kResource +
                        " is missing or is not JSON; no level has things");
    return {};
  }
  return parse(*j);
}

Data Data::parse(const nlohmann::json& table) {
  Data d;
  if (!table.is_object()) {
    engine::consoleLine(std::string("fun puzzle: ") + kResource +
                        " is not a table of levels; no level has things");
    return d;
  }
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (!it->is_object()) {
      engine::consoleLine("fun puzzle: level " + engine::printable(it.key()) +
                          " is not a record; it is left out");
      continue;
    }
    // The raw key is stored for lookup by level(), while the printable form serves the console
    // lines.
    d.levels_[it.key()] = PuzzleLevel::fromJson(*it, engine::printable(it.key()));
  }
  return d;
}

// Returns a copy, so changing the result does not alter the table.
std::optional<PuzzleLevel> Data::level(const std::string& name) const {
  auto it = levels_.find(name);
  if (it == levels_.end()) return std::nullopt;
  return it->second;
}

}  // namespace app
