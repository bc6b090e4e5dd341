// The adventures' item tables as shipped: the item-table tool writes exactly the committed
// rule-made tables, and every table loads whole through the app's own check (pictures among the
// generated assets with a size, spoken keys in the sound table, and the matching sets' limits).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Services.hpp"
#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/MatchingObject/MatchingData.hpp"
#include "app/sceneWidgets/SizeMatch/SizeMatchUpData.hpp"
#include "engine/files/Files.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

// Reads in binary so that line endings are compared as stored. A file that cannot be opened comes
// back as an empty string.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The tool reads the real resources but writes into a temporary folder, so a run of the test
// leaves the committed tables alone.
TEST(ItemTables, TheToolWritesExactlyTheCommittedRuleMadeTables) {
  testsupport::TempDir out;
  const std::string resources = std::string(PIMBOLO_SOURCE_DIR) + "/resources";
  testsupport::ProgramRun run = testsupport::runProgram({PIMBOLO_ITEMTABLES, resources, out.path().string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const char* table : {"sceneWidgets/FishAdventure/FishCollectionData.json",
                            "sceneWidgets/TrainAdventure/ColouredTrainData.json",
                            "sceneWidgets/MatchingObject/MatchingData.json"}) {
    SCOPED_TRACE(table);
    const std::string written = readFile(out.path() / table);
    // Without this, two unreadable files would both read as empty and pass as equal.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, readFile(std::filesystem::path(resources) / table))
        << "rerun build/tools/itemtables/pimbolo_itemtables resources resources and commit the tables";
  }
}

TEST(ItemTables, EveryTableLoadsWholeWithItsPicturesAndSpokenKeys) {
  apptest::Harness h;
  const app::WidgetContext& ctx = *h.s().widgets;
  struct Table {
    const char* resource;
    std::vector<std::string> soundKeys;
    // Nine rows unless the entry says otherwise, as the pair puzzle's does with 15.
    size_t rows = 9;
  };
  const Table tables[] = {
      {"sceneWidgets/FishAdventure/FishCollectionData.json", {"voiceKey"}},
      {"sceneWidgets/ColorRoadTrip/ColoursData.json", {"soundColorId"}},
      {"sceneWidgets/TrainAdventure/ColouredTrainData.json", {"voiceKey"}},
      {"sceneWidgets/ShapeSwap/ShapeSwapData.json", {"voiceKey"}},
      {"sceneWidgets/PairPuzzle/Data.json", {"voiceKey"}, 15},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.resource);
    // The raw JSON is read beside the app's own loader because that loader drops faulty records
    // without failing; only the raw row count shows whether any went missing.
    auto raw = h.engine->files().loadJson(t.resource, engine::Folder::Resource);
    ASSERT_TRUE(raw && raw->is_array());
    app::ItemCheck check = app::ItemCheck::from(ctx, t.soundKeys);
    for (size_t i = 0; i < raw->size(); ++i) {
      app::ItemRecord r = app::ItemRecord::fromJson((*raw)[i]);
      // Comparing the list of faults with an empty one prints the reasons when it fails. Rows are
      // reported from 1.
      EXPECT_EQ(app::itemFaults(r, check), std::vector<std::string>{}) << "row " << i + 1;
      for (const std::string& key : t.soundKeys)
        EXPECT_FALSE(r.text(key).empty()) << "row " << i + 1 << " " << key;
    }
    // Equal sizes mean that the loader dropped nothing, and the fixed row count then catches a row
    // deleted from the file itself.
    EXPECT_EQ(app::ItemDataTable::load(t.resource, check).size(), raw->size());
    EXPECT_EQ(raw->size(), t.rows);
  }
  auto matching = h.engine->files().loadJson(app::MatchingData::kResource, engine::Folder::Resource);
  ASSERT_TRUE(matching && matching->is_object());
  // Both sets live in one JSON object under their own names and are checked without sound keys.
  // Questions and answers are counted apart, so a loss on one side cannot be hidden by the other.
  for (const char* set : {app::MatchingData::kColoredData, app::MatchingData::kObjectData}) {
    SCOPED_TRACE(set);
    app::MatchingSet loaded = app::MatchingData::load(set, app::ItemCheck::from(ctx, {}));
    EXPECT_EQ(loaded.questionImg.size(), (*matching)[set]["questionImg"].size());
    EXPECT_EQ(loaded.answerImg.size(), (*matching)[set]["answerImg"].size());
    EXPECT_EQ(loaded.limitFaults(), std::vector<std::string>{});
  }
  // Size matching: the ten objects, and the two size tables pairing up.
  app::SizeMatch::SizeMatchUpData sizes = app::SizeMatch::SizeMatchUpData::load(ctx);
  EXPECT_EQ(sizes.objects.size(), 10u);
  EXPECT_TRUE(sizes.usable());
  // The places of the object match: six to nine, four to six things each, one thing in two.
  app::MatchingSet objects =
      app::MatchingData::load(app::MatchingData::kObjectData, app::ItemCheck::from(ctx, {}));
  EXPECT_GE(objects.questionImg.size(), 6u);
  EXPECT_LE(objects.questionImg.size(), 9u);
  bool twoPlaces = false;
  // A thing's tags name the places it belongs to, so more than one tag puts it in more than one
  // place. At least one such thing must exist.
  for (const auto& thing : objects.answerImg) twoPlaces = twoPlaces || thing.tags.size() > 1;
  EXPECT_TRUE(twoPlaces);
  for (const auto& target : objects.questionImg) {
    // The count is taken per place through its tag, so a shared thing counts in each of its
    // places, and the sum over the places can exceed the number of things.
    EXPECT_GE(objects.matching(target.tag).size(), 4u) << target.tag;
    EXPECT_LE(objects.matching(target.tag).size(), 6u) << target.tag;
  }
}
