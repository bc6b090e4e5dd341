// The activity records against the shipped catalogue, the routing tables and the screens the app
// registers: one record per catalogue activity, and every scene a record names registered once,
// with one maker.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/game/ActivityRecord.hpp"
#include "app/game/NavigationParameters.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/scene/ParentsGuide.hpp"
#include "app/scene/Splash.hpp"
#include "support/AppHarness.hpp"

using apptest::Harness;
namespace nav = app::NavigationParameters;

TEST(ActivityList, RecordsCatalogueRoutesAndRegisteredScenesAgree) {
  const auto& records = app::activityRecords();
  std::set<std::string> recordIds;
  for (const auto& r : records) {
    SCOPED_TRACE(r.id);
    EXPECT_TRUE(recordIds.insert(r.id).second) << "two records";
    EXPECT_FALSE(r.scene.empty());
    EXPECT_FALSE(r.thumbnail.empty());
    EXPECT_NE(r.makeScene, nullptr);
    EXPECT_NE(r.scene, r.mapScene);
    // Every screen a child can open from the menu is built: none is left on a stand-in.
    EXPECT_NE(r.makeScene, &app::standInActivity);
    EXPECT_NE(r.makeScene, &app::standInActivityWithoutRounds);
    if (!r.mapScene.empty()) {
      EXPECT_NE(r.makeMapScene, &app::standInLevelMap);
    }
  }

  // The catalogue's activities are exactly the records.
  auto raw = nlohmann::json::parse(
      testsupport::readText(std::filesystem::path(PIMBOLO_SOURCE_RESOURCES) / "game/parameters.json"));
  std::set<std::string> catalogueIds;
  for (const auto& [id, game] : raw["games"].items())
    if (game.value("game_type", "") == "subgame") catalogueIds.insert(id);
  EXPECT_EQ(catalogueIds.size(), 52u);
  EXPECT_EQ(recordIds, catalogueIds);

  // The routing tables are the records' rows, in order.
  ASSERT_EQ(nav::routes().size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(nav::routes()[i].id, records[i].id);
    EXPECT_EQ(nav::levelScene(records[i].id), records[i].scene);
    EXPECT_EQ(nav::gamePlayBackAndSelectionScene(records[i].id), records[i].mapScene);
  }

  // Activities that share a screen share its maker, so the first record's is no arbitrary pick.
  std::map<std::string, app::SceneMaker> makers;
  auto same = [&](const std::string& name, app::SceneMaker make) {
    if (name.empty()) return;
    auto [it, fresh] = makers.emplace(name, make);
    EXPECT_TRUE(fresh || it->second == make) << name << " has two makers";
  };
  for (const auto& r : records) {
    same(r.scene, r.makeScene);
    same(r.mapScene, r.makeMapScene);
    for (const auto& s : r.moreScenes) same(s.name, s.make);
  }

  // The app registers the shell's screens, each named screen and the developer tools' own screens
  // once, and nothing else.
  std::multiset<std::string> expected = {app::Splash::kName, app::MainScrollMenu::kName,
                                         app::ParentsGuide::kName};
  for (const auto& s : app::activityScenes()) expected.insert(s.name);
  for (const auto& name : app::developerOnlyScenes()) expected.insert(name);
  for (const auto& name : nav::routedSceneNames()) EXPECT_EQ(expected.count(name), 1u) << name;
  EXPECT_EQ(expected.count("scene.Stories.Story"), 1u);
  Harness h;
  const auto& registered = h.app->sceneNames();
  EXPECT_EQ(std::multiset<std::string>(registered.begin(), registered.end()), expected);
  for (const auto& name : registered) EXPECT_TRUE(h.scenes().hasScene(name)) << name;
}
