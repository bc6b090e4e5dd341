#pragma once
// `GAMESLIST`: the games catalogue, rebuilt at every start from the resource
// "game/parameters.json" and written to "gameslist.txt", with the navigation stack (the current
// record and the records above it: while an activity runs, its category).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/game/DataTable.hpp"
#include "app/game/Game.hpp"

namespace app {

class GamesList : public DataTable {
 public:
  static constexpr const char* kFileName = "gameslist.txt";
  static constexpr const char* kResource = "game/parameters.json";
  // The categories that may get a menu row.
  static const std::array<const char*, 13>& shownCategories();
  static bool isShownCategory(const std::string& id);

  explicit GamesList(FileUtility& files) : DataTable(files, nlohmann::json::array()) {}

  // Loads the previous run's list, then rebuilds it from the resource and saves it.
  void start();
  bool save();
  // Rebuilds the list from the resource (or from a given catalogue value, for tests and tools).
  bool update();
  bool update(const nlohmann::json& catalogue);
  void loadAppsFunctions();

  const std::vector<GamePtr>& getAllGames() const { return games_; }
  // The menu rows: the records with a `sort`, in ascending `sort`.
  std::vector<GamePtr> getGames() const;
  GamePtr getGameById(const std::string& id) const;

  // Pushes current; the activity of its current level becomes current.
  void nextLevel();
  // Pops the top record into current; nothing at depth 0.
  void preLevel();
  GamePtr getMainGame() const;
  GamePtr getParentGame() const;
  GamePtr getGame(std::optional<int> sort = std::nullopt) const;
  // At depth 0 selects the record whose `sort` is given; above it, the top record's current
  // activity whatever the argument.
  GamePtr setGame(std::optional<int> sort = 1);
  void clear() { games_.clear(); }

  GamePtr current() const { return current_; }
  int depth() const { return depth_; }

 private:
  void link(const GamePtr& g, std::vector<Game*>& path);
  std::vector<GamePtr> games_;
  GamePtr current_;
  std::vector<GamePtr> stack_;
  int depth_ = 0;
};

}  // namespace app
