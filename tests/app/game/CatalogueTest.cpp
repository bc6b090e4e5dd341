/*
 * Builds the games list from small hand-made catalogues and from the shipped parameters.json, then
 * checks which categories become menu rows, how selection moves between a category and its
 * activities, and what is written to gameslist.txt. The fixture gives a test its own temporary
 * folders, and two helpers build the JSON that the list reads. The last test holds the shipped
 * catalogue against the navigation tables in both directions, so adding, removing or renaming an
 * activity means changing both sides and the counts here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "app/game/GamesList.hpp"
#include "app/game/NavigationParameters.hpp"
#include "app/utilities/FileUtility.hpp"
#include "engine/core/Runtime.hpp"
#include "support/TempDir.hpp"

using namespace app;
using testsupport::TempDir;
using testsupport::writeText;
namespace nav = app::NavigationParameters;

namespace {
// The members are declared in the order they depend on each other: files needs both folders, zip
// needs rt, fu needs files and zip, and list needs fu. C++ initialises members in declaration
// order, so moving one up would hand an unconstructed object to the next.
struct Fixture {
  TempDir res, docs;
  engine::Runtime rt;
  engine::Files files{{res.path()}, docs.path()};
  engine::ZipExtractor zip{rt};
  FileUtility fu{files, zip};
  GamesList list{fu};
};

// The levels are named level_1 to level_n and carry no "game" key, which is what makes them plain
// levels that open nothing. Starting from an explicit array keeps activity(0) an empty list rather
// than null.
nlohmann::json activity(int levels) {
  nlohmann::json l = nlohmann::json::array();
  for (int i = 1; i <= levels; ++i) l.push_back({{"name", "level_" + std::to_string(i)}});
  return {{"game_type", "subgame"}, {"levels", l}};
}

// A category carries no game_type. Each of its levels is named after the activity it opens and is
// marked with "game": true, so the ids given here must match keys under "games" for nextLevel to
// find them.
nlohmann::json category(std::vector<std::string> ids) {
  nlohmann::json l = nlohmann::json::array();
  for (auto& id : ids) l.push_back({{"name", id}, {"game", true}});
  return {{"levels", l}};
}
}  // namespace

// A category's sort is its position in "order", counted from 1 with the ids that get no row
// included. Here abc_game is 1, birds_game uses up 2 and 123_game is 3.
TEST(GamesList, SortFollowsOrderAndOnlyShownCategoriesGetRows) {
  Fixture f;
  f.list.update({{"order", {"abc_game", "birds_game", "123_game", "made_up"}},
                 {"games",
                  {{"abc_game", category({"abc_spelling_game"})},
                   {"123_game", category({"123_spelling_game"})},
                   {"made_up", category({})},      // not one of the 13
                   {"shapes_game", category({})},  // not in order
                   {"fruits_game", {{"game_type", "subgame"}, {"levels", nlohmann::json::array()}}},
                   {"abc_spelling_game", activity(3)},
                   {"123_spelling_game", activity(3)}}}});
  // Rows are indexed without gaps while sort keeps them, so rows[1] has sort 3. Code that turns a
  // row index into a selection must go through sort, not index + 1.
  auto rows = f.list.getGames();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->getId(), "abc_game");
  EXPECT_EQ(rows[0]->sort, 1);
  // birds_game is listed in order but has no record: 123_game keeps its position, 3.
  EXPECT_EQ(rows[1]->getId(), "123_game");
  EXPECT_EQ(rows[1]->sort, 3);
  // These records still exist and can be looked up by id; they merely have no sort, and so no row.
  // An activity never gets one, and neither does fruits_game, whose game_type here is "subgame".
  for (const char* id : {"made_up", "shapes_game", "fruits_game", "abc_spelling_game"})
    EXPECT_FALSE(f.list.getGameById(id)->sort) << id;
  // Selecting by sort value, as the menu does, reaches the right category despite the gap.
  EXPECT_EQ(f.list.setGame(3)->getId(), "123_game");
  EXPECT_EQ(f.list.setGame(2)->getId(), "123_game");  // no record has sort 2: current stays
}

// The stack holds the category while one of its activities is current: depth 0 is the category
// itself, depth 1 an activity opened from it.
TEST(GamesList, StackAndSetGameAtDepthOne) {
  Fixture f;
  f.list.update({{"order", {"abc_game"}},
                 {"games",
                  {{"abc_game", category({"abc_spelling_game", "abc_trace_game"})},
                   {"abc_spelling_game", activity(5)},
                   {"abc_trace_game", activity(26)}}}});
  f.list.preLevel();  // depth 0: nothing happens
  EXPECT_EQ(f.list.current(), nullptr);
  auto cat = f.list.setGame(1);
  ASSERT_TRUE(cat);
  // The category's current level picks the activity to open. Level 2 of abc_game is
  // abc_trace_game, so nextLevel pushes the category and makes that activity current, with its
  // parent links filled in.
  cat->setCurrentLevel(2);
  f.list.nextLevel();
  EXPECT_EQ(f.list.depth(), 1);
  EXPECT_EQ(f.list.current()->getId(), "abc_trace_game");
  EXPECT_EQ(f.list.current()->getParentGame(), cat);
  EXPECT_EQ(f.list.current()->parentLevelPrms->name, "abc_trace_game");
  // At depth 1 the argument is ignored: the category's current activity is selected again.
  EXPECT_EQ(f.list.setGame(7)->getId(), "abc_trace_game");
  EXPECT_EQ(f.list.setGame(1)->getId(), "abc_trace_game");
  EXPECT_EQ(f.list.getMainGame(), cat);
  f.list.preLevel();
  EXPECT_EQ(f.list.depth(), 0);
  EXPECT_EQ(f.list.current(), cat);
  // A category level that opens nothing pushes nothing (current would otherwise be lost).
  cat->setCurrentLevel(9);
  // The category lists two activities, so level 9 finds no record and the call must leave both
  // depth and current as they were.
  f.list.nextLevel();
  EXPECT_EQ(f.list.depth(), 0);
  EXPECT_EQ(f.list.current(), cat);
}

TEST(GamesList, LevelRecordsAndNextLevel) {
  Game g;
  for (int i = 1; i <= 5; ++i) g.levels.push_back({"level_" + std::to_string(i)});
  // Level numbers count from 1 and a fraction is cut off, not rounded: 2.7 gives level 2. With
  // five levels, 0 and 6 are both out of range and give null.
  EXPECT_EQ(g.getLevelPrms(2.7)->name, "level_2");
  EXPECT_EQ(g.getLevelPrms(6), nullptr);
  EXPECT_EQ(g.getLevelPrms(0), nullptr);
  g.setCurrentLevel(3);
  EXPECT_EQ(g.getLevelPrms()->name, "level_3");
  g.setCurrentLevel(4);
  EXPECT_TRUE(g.canMoveNextLevel());
  g.setCurrentLevel(5);
  EXPECT_FALSE(g.canMoveNextLevel());
  // With no level records the bound comes from number_of_maximum_levels: from 9 of 10 there is one
  // more to go to, from 10 there is none.
  Game counted;
  counted.number_of_maximum_levels = 10;
  counted.setCurrentLevel(9);
  EXPECT_TRUE(counted.canMoveNextLevel());
  counted.setCurrentLevel(10);
  EXPECT_FALSE(counted.canMoveNextLevel());
  EXPECT_FALSE(Game().canMoveNextLevel());  // no levels and no maximum
}

TEST(GamesList, EachStartBeginsFromTheResourceLevelsAndSavesTheList) {
  Fixture f;
  writeText(
      f.res / "game/parameters.json",
      nlohmann::json(
          {{"order", {"abc_game"}},
           {"games", {{"abc_game", category({"abc_spelling_game"})}, {"abc_spelling_game", activity(5)}}}})
          .dump());
  f.list.start();
  // The level is changed only after start, so the 3 found in the file below can come only from the
  // explicit save.
  f.list.getGameById("abc_spelling_game")->setCurrentLevel(3);
  f.list.save();
  auto saved = f.fu.loadFromFile("gameslist.txt");
  ASSERT_TRUE(saved && saved->is_array());
  // Without this flag the loop would pass silently if the activity were absent from the saved
  // list.
  bool sawParent = false;
  for (auto& g : *saved) {
    if (g["id"] == "abc_spelling_game") {
      EXPECT_EQ(g["levelIndex"], 3);
      EXPECT_EQ(g["parent"]["id"], "abc_game");
      EXPECT_EQ(g["parentLevelPrms"]["name"], "abc_spelling_game");
      sawParent = true;
    }
  }
  EXPECT_TRUE(sawParent);

  // A second list over the same folders plays the part of the next launch. The file still says
  // level 3, yet the activity begins at 1, because levels are taken from the resource catalogue
  // and not from the saved list.
  GamesList next{f.fu};
  next.start();
  EXPECT_EQ(next.getGameById("abc_spelling_game")->getCurrentLevel(), 1);
  auto rewritten = f.fu.loadFromFile("gameslist.txt");
  for (auto& g : *rewritten) EXPECT_FALSE(g.contains("parent"));  // the build's save comes before linking
}

TEST(GamesList, MissingOrCorruptCatalogueGivesAnEmptyMenu) {
  Fixture f;
  // The resource folder is still empty here, so this start covers the missing file; the one below
  // covers JSON that breaks off in the middle of an array.
  f.list.start();
  EXPECT_TRUE(f.list.getGames().empty());
  writeText(f.res / "game/parameters.json", "{\"order\": [");
  f.list.start();
  EXPECT_TRUE(f.list.getAllGames().empty());
  // A category whose levels lead round in a circle is linked without looping.
  f.list.update({{"order", {"abc_game"}},
                 {"games", {{"abc_game", category({"123_game"})}, {"123_game", category({"abc_game"})}}}});
  // Both records are categories, but only abc_game is in the order, hence one row.
  EXPECT_EQ(f.list.getGames().size(), 1u);
}

// The shipped catalogue against the rules that navigation and the activities rely on.
TEST(ShippedCatalogue, FollowsTheRulesAndTheRoutingTables) {
  // The shared fixture is not used because its resource folder is empty; this test reads the
  // source tree's resources. Documents still go to a temporary folder, since start writes
  // gameslist.txt there.
  engine::Runtime rt;
  TempDir docs;
  engine::Files files{{PIMBOLO_SOURCE_RESOURCES}, docs.path()};
  engine::ZipExtractor zip{rt};
  FileUtility fu{files, zip};
  auto raw = fu.loadFromFile("game/parameters.json", Folder::Resource);
  ASSERT_TRUE(raw && raw->is_object());
  GamesList list{fu};
  list.start();

  // The routing tables themselves: 52 rows, 6 with a map, 46 straight, no id in both.
  EXPECT_EQ(nav::routes().size(), 52u);
  EXPECT_EQ(nav::levelMapIds().size(), 6u);
  EXPECT_EQ(nav::setNextOrPreviousGame().size(), 46u);
  const auto routed = nav::levelSceneIds();
  // The set drops repeats, so a size of 52 means 52 different ids.
  std::set<std::string> ids(routed.begin(), routed.end());
  EXPECT_EQ(ids.size(), 52u);
  // The two answers must differ, so an id has either a level map or a direct road, never both and
  // never neither.
  for (auto& id : ids) EXPECT_NE(nav::hasLevelMap(id), nav::isSetNextOrPreviousGame(id)) << id;

  // 13 rows in the menu's order.
  const std::vector<std::string> order = {
      "ai_games",       "fun_adventures_game", "123_game",        "abc_game",           "birds_game",
      "colours_game",   "fruits_game",         "first_word_game", "parts_of_body_game", "shapes_game",
      "transport_game", "vegetables_game",     "match_game"};
  // Unlike the small catalogue above, the shipped order must have no gaps: sort runs from 1 to 13
  // along with the rows.
  auto rows = list.getGames();
  ASSERT_EQ(rows.size(), 13u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->getId(), order[i]);
    EXPECT_EQ(rows[i]->sort, static_cast<int>(i) + 1);
  }

  // Gathers the activities that the menu's categories list. An activity in two categories counts
  // once, and comparing the set with the routed ids finds both a route no category lists and a
  // listed activity without a route.
  std::set<std::string> listed;
  for (auto& cat : rows) {
    EXPECT_FALSE(cat->getLevels().empty()) << cat->getId();
    for (auto& l : cat->getLevels()) {
      EXPECT_TRUE(l.game) << cat->getId() << " " << l.name;
      EXPECT_FALSE(nav::levelScene(l.name).empty()) << l.name << " is not routed";
      auto a = list.getGameById(l.name);
      ASSERT_TRUE(a) << l.name << " has no record";
      EXPECT_TRUE(a->isSubGame()) << l.name;
      listed.insert(l.name);
    }
  }
  EXPECT_EQ(listed, ids);  // every routed activity is reachable from the menu

  // A missing record counts as -1 levels, which fails the minimum and exact counts below with a
  // readable message instead of dereferencing null.
  auto levelsOf = [&](const std::string& id) {
    auto a = list.getGameById(id);
    return a ? static_cast<int>(a->getLevels().size()) : -1;
  };
  for (auto& id : ids) {
    auto a = list.getGameById(id);
    const auto& levels = a->getLevels();
    ASSERT_FALSE(levels.empty()) << id;
    for (size_t i = 0; i < levels.size(); ++i) {
      // The name must agree with the position: index 0 holds level_1, index 1 holds level_2, with
      // no number skipped.
      EXPECT_EQ(levels[i].name, "level_" + std::to_string(i + 1)) << id;
      EXPECT_FALSE(levels[i].game) << id << ": an activity's level opens nothing";
    }
    EXPECT_FALSE(a->isComingSoon()) << id;
    // The id must be longer than the suffix, which also keeps the unsigned subtraction from
    // wrapping round. For "123_spelling_game", 17 characters against the suffix's 14, the
    // comparison starts at index 3.
    auto ends = [&](const char* s) {
      return id.size() > strlen(s) && id.compare(id.size() - strlen(s), strlen(s), s) == 0;
    };
    if (ends("_spelling_game") || ends("_jigsaw_puzzle_game")) {
      EXPECT_GE(levelsOf(id), 2) << id;
    }
    if (ends("_pair_matching_game")) {
      EXPECT_GE(levelsOf(id), 2) << id;
      EXPECT_LE(levelsOf(id), 11) << id;
    }
  }
  // Activities whose level count is fixed exactly; changing the number of levels in the catalogue
  // for one of these means changing it here too.
  const std::map<std::string, int> exact = {{"123_trace_game", 10},    {"123_learn_game", 10},
                                            {"abc_trace_game", 26},    {"abc_learn_game", 26},
                                            {"shape_swap_game", 5},    {"fun_puzzle_game", 8},
                                            {"123_spelling_game", 10}, {"abc_jigsaw_puzzle_game", 26}};
  for (auto& [id, n] : exact) EXPECT_EQ(levelsOf(id), n) << id;
  for (const char* id : {"123_learn_game", "123_trace_game", "abc_learn_game", "abc_trace_game"})
    EXPECT_TRUE(list.getGameById(id)->themeColor) << id;
}
