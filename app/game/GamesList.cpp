/*
 * Builds the game records from the resource, links activities to the categories that open them,
 * and tracks which record is current. start() runs load, loadAppsFunctions and update in that
 * order, and update replaces every record and empties the stack. From then on nextLevel and
 * preLevel move along the stack, with depth_ kept equal to its size. Records hold a raw pointer to
 * this list, so it must stay in place while they are in use.
 */
#include "app/game/GamesList.hpp"

#include <algorithm>

#include "app/utilities/FileUtility.hpp"
#include "engine/platform/Console.hpp"

namespace app {

const std::array<const char*, 13>& GamesList::shownCategories() {
  static const std::array<const char*, 13> ids = {
      "ai_games",       "fun_adventures_game", "123_game",        "abc_game",           "birds_game",
      "colours_game",   "fruits_game",         "first_word_game", "parts_of_body_game", "shapes_game",
      "transport_game", "vegetables_game",     "match_game"};
  return ids;
}

bool GamesList::isShownCategory(const std::string& id) {
  for (const char* s : shownCategories())
    if (id == s) return true;
  return false;
}

void GamesList::start() {
  // The previous run's list, replaced below.
  load(kFileName, [](const nlohmann::json& v) -> std::string {
    if (!v.is_array()) return "is not a list";
    for (const auto& g : v)
      if (!g.is_object()) return "holds an entry that is not an object";
    return "";
  });
  loadAppsFunctions();
  update();
}

bool GamesList::save() {
  // data_ is rebuilt from the records on each save, so a change made only in data_ is lost.
  data_ = nlohmann::json::array();
  for (const auto& g : games_) data_.push_back(g->toJson());
  return DataTable::save(kFileName);
}

void GamesList::loadAppsFunctions() {
  games_.clear();
  if (!data_.is_array()) return;
  for (const auto& j : data_) games_.push_back(Game::fromJson(j, this));
}

bool GamesList::update() {
  auto catalogue = files_.loadFromFile(kResource, Folder::Resource);
  if (!catalogue || !catalogue->is_object()) {
    engine::consoleLine(std::string(kResource) + " is missing or does not decode; the catalogue is empty");
    // An empty catalogue still goes through the full rebuild, so records from the previous run are
    // cleared and the file becomes an empty list.
    return update(nlohmann::json::object());
  }
  return update(*catalogue);
}

bool GamesList::update(const nlohmann::json& catalogue) {
  std::vector<std::string> order;
  // An entry that is not text still takes up a place, so the positions after it do not shift: in
  // ["a", 5, "b"], b is third.
  if (auto it = catalogue.find("order"); it != catalogue.end() && it->is_array())
    for (const auto& o : *it) order.push_back(o.is_string() ? o.get<std::string>() : std::string());
  std::vector<GamePtr> fresh;
  if (auto it = catalogue.find("games"); it != catalogue.end() && it->is_object()) {
    for (auto g = it->begin(); g != it->end(); ++g) {
      auto rec = Game::fromJson(g.value(), this);
      // The key in the catalogue is the identity, overriding any `id` inside the record. A `sort`
      // in the record is dropped as well: only the place in "order" counts, the first giving 1. A
      // shown category missing from "order" gets no sort and so no menu row.
      rec->id = g.key();
      rec->sort.reset();
      if (isShownCategory(rec->id) && !rec->isSubGame()) {
        auto pos = std::find(order.begin(), order.end(), rec->id);
        if (pos != order.end()) rec->sort = static_cast<int>(pos - order.begin()) + 1;
      }
      fresh.push_back(std::move(rec));
    }
  }
  clear();
  games_ = std::move(fresh);
  // The current record and the stack belong to the replaced list, so navigation starts again at
  // depth 0.
  current_.reset();
  stack_.clear();
  depth_ = 0;
  // Saved before linking: toJson nests a copy of a linked parent, and at this point no record has
  // one.
  save();
  for (const auto& g : games_) {
    std::vector<Game*> path;
    link(g, path);
  }
  return false;
}

void GamesList::link(const GamePtr& g, std::vector<Game*>& path) {
  // A catalogue whose levels lead back to a record already on the way is not followed round.
  if (std::find(path.begin(), path.end(), g.get()) != path.end()) return;
  // The path holds only the records between the root and this one and is popped on the way out. A
  // record reached by two separate branches is thus followed both times, and only a loop is cut.
  path.push_back(g.get());
  for (size_t i = 1; i <= g->levels.size(); ++i) {
    if (auto sub = g->getLevelSubGame(static_cast<double>(i))) {
      sub->setParentGame(g);
      link(sub, path);
    }
  }
  path.pop_back();
}

std::vector<GamePtr> GamesList::getGames() const {
  std::vector<GamePtr> rows;
  for (const auto& g : games_)
    if (g->sort) rows.push_back(g);
  // The filter above makes both dereferences valid. Stable, so records with equal sorts keep their
  // list order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const GamePtr& a, const GamePtr& b) { return *a->sort < *b->sort; });
  return rows;
}

GamePtr GamesList::getGameById(const std::string& id) const {
  for (const auto& g : games_)
    if (g->getId() == id) return g;
  return nullptr;
}

void GamesList::nextLevel() {
  if (!current_) return;
  // Looked up before the push, so a failure leaves both the stack and the current record as they
  // were.
  GamePtr sub = current_->getLevelSubGame();
  if (!sub) {
    // Pushing would leave no current record, and every level scene reads it.
    engine::consoleLine("GamesList: level " + std::to_string(current_->getCurrentLevel()) + " of " +
                        current_->getId() + " opens no activity");
    return;
  }
  stack_.push_back(current_);
  current_ = sub;
  depth_ = static_cast<int>(stack_.size());
}

void GamesList::preLevel() {
  if (depth_ <= 0 || stack_.empty()) return;
  current_ = stack_.back();
  stack_.pop_back();
  depth_ = static_cast<int>(stack_.size());
}

GamePtr GamesList::getMainGame() const {
  // The bottom of the stack is the record navigation began from; at depth 0 that is the current
  // one.
  return stack_.empty() ? current_ : stack_.front();
}

GamePtr GamesList::getParentGame() const {
  return stack_.empty() ? nullptr : stack_.back();
}

GamePtr GamesList::getGame(std::optional<int> sort) const {
  // A sort that no record has falls through to the current record, not to null.
  if (sort)
    for (const auto& g : games_)
      if (g->sort && *g->sort == *sort) return g;
  return current_;
}

GamePtr GamesList::setGame(std::optional<int> sort) {
  if (depth_ == 0) {
    current_ = getGame(sort);
  } else if (auto top = getParentGame()) {
    // Looked up afresh from the category's current level, so changing that level changes the
    // activity chosen here. If the level opens nothing, the current record becomes null.
    current_ = top->getLevelSubGame();
  }
  return current_;
}

}  // namespace app
