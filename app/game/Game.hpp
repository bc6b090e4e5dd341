#pragma once
// One record of the games catalogue: a category (its levels name its activities) or an activity
// (its levels name its rounds, "level_1", "level_2", ...).

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

class GamesList;

struct LevelPrms {
  std::string name;   // an activity id (in a category) or a round name (in an activity)
  bool game = false;  // the level opens the activity `name`
  nlohmann::json extra = nlohmann::json::object();  // other members, kept as they are

  static LevelPrms fromJson(const nlohmann::json& j);
  nlohmann::json toJson() const;
};

class Game;
using GamePtr = std::shared_ptr<Game>;

class Game : public std::enable_shared_from_this<Game> {
 public:
  std::string id = "id_of_game";
  std::string name = "Name of Game";
  double version = 1;
  std::vector<LevelPrms> levels;
  int levelIndex = 1;
  std::optional<std::string> game_type;
  std::optional<bool> coming_soon;
  std::optional<bool> is_new;
  std::optional<int> number_of_maximum_levels;
  std::optional<std::string> themeColor;
  std::optional<int> sort;
  std::weak_ptr<Game> parent;
  std::optional<LevelPrms> parentLevelPrms;
  nlohmann::json extra = nlohmann::json::object();  // members the app does not read, kept

  // A record with the defaults filled in; `list` answers getLevelSubGame and getSubGameById.
  static GamePtr fromJson(const nlohmann::json& j, GamesList* list);
  // The data members; with the parent's nested copy when asked for and linked.
  nlohmann::json toJson(bool withParent = true) const;

  const std::string& getId() const { return id; }
  int getCurrentLevel() const { return levelIndex; }
  void setCurrentLevel(int n) { levelIndex = n; }
  const std::vector<LevelPrms>& getLevels() const { return levels; }
  // levels[n], n rounded down (the current level when n is absent); nothing past the end.
  const LevelPrms* getLevelPrms(std::optional<double> n = std::nullopt) const;
  // The activity a level opens, linked to this record; nothing for a level without `game`.
  GamePtr getLevelSubGame(std::optional<double> n = std::nullopt);
  void setParentGame(const GamePtr& g) { parent = g; }
  GamePtr getParentGame() const { return parent.lock(); }
  bool isSubGame() const { return game_type && *game_type == "subgame"; }
  bool isComingSoon() const { return coming_soon.value_or(false); }
  bool isNewGame() const { return is_new.value_or(false); }
  GamePtr getSubGameById(const std::string& id) const;
  // Whether a level after the current one exists.
  bool canMoveNextLevel() const;

  GamesList* list = nullptr;
};

}  // namespace app
