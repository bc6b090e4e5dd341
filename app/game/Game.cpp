/*
 * Converts catalogue records between JSON and memory and finds the record that a level opens.
 * Members not read into fields go to `extra`, which is the base of the output, so they survive a
 * load and a save. Parent links are written by toJson but not read back; getLevelSubGame sets them
 * again through `list`, which has to outlive the records.
 */
#include "app/game/Game.hpp"

#include <cmath>

#include "app/game/GamesList.hpp"

namespace app {

namespace {
template <class T>
std::optional<T> optionalMember(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  // get throws on a mismatched type, such as a number where text is wanted. Catching it here means
  // one bad member costs only its own value, not the whole record.
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}
}  // namespace

LevelPrms LevelPrms::fromJson(const nlohmann::json& j) {
  LevelPrms l;
  if (!j.is_object()) return l;
  l.name = optionalMember<std::string>(j, "name").value_or("");
  l.game = optionalMember<bool>(j, "game").value_or(false);
  // toJson writes `game` only when true, so a copy left in `extra` would bring an old true back
  // after the field was cleared.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "game") l.extra[it.key()] = it.value();
  return l;
}

nlohmann::json LevelPrms::toJson() const {
  // Starting from `extra` lets the fields written afterwards win over any member of the same name.
  nlohmann::json j = extra.is_object() ? extra : nlohmann::json::object();
  j["name"] = name;
  if (game) j["game"] = true;
  return j;
}

// A member read into a field must be listed here too, or it also lands in `extra` and toJson would
// write the old value once an optional field is emptied. "parent" and "parentLevelPrms" are listed
// although fromJson does not read them, which keeps saved copies out of `extra`.
static const char* const kKnown[] = {"id",
                                     "name",
                                     "version",
                                     "levels",
                                     "levelIndex",
                                     "game_type",
                                     "coming_soon",
                                     "is_new",
                                     "number_of_maximum_levels",
                                     "themeColor",
                                     "sort",
                                     "parent",
                                     "parentLevelPrms"};

GamePtr Game::fromJson(const nlohmann::json& j, GamesList* list) {
  // Shared ownership is needed from the start: getLevelSubGame links children through
  // weak_from_this, which is empty for an object no shared_ptr owns.
  auto g = std::make_shared<Game>();
  g->list = list;
  if (!j.is_object()) return g;
  g->id = optionalMember<std::string>(j, "id").value_or(g->id);
  g->name = optionalMember<std::string>(j, "name").value_or(g->name);
  g->version = optionalMember<double>(j, "version").value_or(g->version);
  if (auto it = j.find("levels"); it != j.end() && it->is_array())
    for (const auto& l : *it) g->levels.push_back(LevelPrms::fromJson(l));
  // Read as a double so that a fractional index is rounded down: 2.7 gives 2.
  if (auto li = optionalMember<double>(j, "levelIndex")) g->levelIndex = static_cast<int>(std::floor(*li));
  g->game_type = optionalMember<std::string>(j, "game_type");
  g->coming_soon = optionalMember<bool>(j, "coming_soon");
  g->is_new = optionalMember<bool>(j, "is_new");
  g->number_of_maximum_levels = optionalMember<int>(j, "number_of_maximum_levels");
  g->themeColor = optionalMember<std::string>(j, "themeColor");
  g->sort = optionalMember<int>(j, "sort");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKnown) known = known || it.key() == k;
    if (!known) g->extra[it.key()] = it.value();
  }
  return g;
}

nlohmann::json Game::toJson(bool withParent) const {
  nlohmann::json j = extra.is_object() ? extra : nlohmann::json::object();
  j["id"] = id;
  j["name"] = name;
  j["version"] = version;
  j["levels"] = nlohmann::json::array();
  for (const auto& l : levels) j["levels"].push_back(l.toJson());
  j["levelIndex"] = levelIndex;
  if (game_type) j["game_type"] = *game_type;
  if (coming_soon) j["coming_soon"] = *coming_soon;
  if (is_new) j["is_new"] = *is_new;
  if (number_of_maximum_levels) j["number_of_maximum_levels"] = *number_of_maximum_levels;
  if (themeColor) j["themeColor"] = *themeColor;
  if (sort) j["sort"] = *sort;
  if (withParent) {
    // Passing false stops at one level of nesting, so records that are each other's parents cannot
    // recurse without end. A parent that no longer exists is left out.
    if (auto p = parent.lock()) j["parent"] = p->toJson(false);
    if (parentLevelPrms) j["parentLevelPrms"] = parentLevelPrms->toJson();
  }
  return j;
}

const LevelPrms* Game::getLevelPrms(std::optional<double> n) const {
  double k = std::floor(n.value_or(static_cast<double>(levelIndex)));
  // Levels count from 1. With three levels, 2.9 gives the second, while 0 and 4 give null. NaN and
  // infinity are refused before the cast. The result points into `levels` and is valid only until
  // that vector changes.
  if (!std::isfinite(k) || k < 1 || k > static_cast<double>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(k) - 1];
}

GamePtr Game::getLevelSubGame(std::optional<double> n) {
  const LevelPrms* l = getLevelPrms(n);
  if (!l || !l->game || !list) return nullptr;
  GamePtr sub = list->getGameById(l->name);
  if (!sub) return nullptr;
  // `sub` is the list's own record, not a copy, so when two categories name the same activity the
  // last one to ask becomes its parent. The link is weak, so parent and child do not keep each
  // other alive.
  sub->parent = weak_from_this();
  sub->parentLevelPrms = *l;
  return sub;
}

GamePtr Game::getSubGameById(const std::string& subId) const {
  return list ? list->getGameById(subId) : nullptr;
}

bool Game::canMoveNextLevel() const {
  // A set maximum takes precedence over the number of levels: with a maximum of 5, level 4 may
  // advance and level 5 may not. Without one, three levels allow a move from 2 but not from 3.
  if (number_of_maximum_levels || levels.empty()) {
    if (!number_of_maximum_levels) return false;
    return levelIndex + 1 <= *number_of_maximum_levels;
  }
  return levelIndex < static_cast<int>(levels.size());
}

}  // namespace app
