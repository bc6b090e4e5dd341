// Item tables as the adventures read them: every key kept, and a record that names a missing
// picture, a picture without a size or a sound key the sound table lacks dropped at load.

#include <gtest/gtest.h>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/utilities/SoundLoader.hpp"
#include "engine/files/Files.hpp"
#include "support/TempDir.hpp"

using app::ItemDataTable;
using nlohmann::json;

TEST(ItemDataTable, KeepsEveryKeyAndDropsRecordsItCannotShowOrSay) {
  testsupport::TempDir res;
  // One letter is enough for a picture here: the good records are kept with it, so the load does
  // not decode the file and the size has to come from the record.
  testsupport::writeText(res / "assets/fish.png", "x");
  testsupport::writeText(res / "assets/basket.png", "x");
  engine::Files files({res.path()}, {});
  app::SoundLoader sounds(std::map<std::string, std::string>{{"color_green", "assets/sounds/green.mp3"}});
  // Only the fields listed in soundKeys are looked up in the sound table. The good record's
  // soundID "x" is not in the table and does no harm.
  app::ItemCheck check{.files = &files, .sounds = &sounds, .soundKeys = {"voiceKey"}};

  json good = {
      {"questionImg", {{"path", "assets/fish.png"}, {"width", 150}, {"height", 86}}},
      {"answerImg", {{"path", "assets/basket.png"}, {"width", 250}, {"height", 147}, {"soundID", "x"}}},
      {"basketFrontImg", {{"path", "assets/basket.png"}, {"width", 250}, {"height", 147}}},
      {"tag", "green"},
      {"voiceKey", "color_green"},
      {"soundColorId", "color_green"}};
  // Each bad record differs from the good one in a single field, so each can be dropped for one
  // reason only.
  json missingPicture = good, noSize = good, unknownSound = good;
  missingPicture["basketFrontImg"]["path"] = "assets/none.png";
  noSize["questionImg"].erase("height");
  unknownSound["voiceKey"] = "color_teal";

  ItemDataTable t =
      ItemDataTable::parse(json::array({good, missingPicture, noSize, unknownSound, good}), check, "t");
  // The good record stands first and last, so a dropped one in between must not end the load: five
  // go in, two remain.
  ASSERT_EQ(t.size(), 2u);
  const app::ItemRecord& r = t.at(1);
  EXPECT_EQ(r.tag, "green");
  EXPECT_EQ(r.text("soundColorId"), "color_green");
  EXPECT_EQ(r.images.at("basketFrontImg").height, 147);
  EXPECT_EQ(r.answerImg.more.value("soundID", ""), "x");
  EXPECT_EQ(app::ItemRecord::fromJson(r.toJson()).toJson(), r.toJson());

  // Neither a top level that is not an array nor a missing file is an error to the caller; both
  // give an empty table.
  EXPECT_TRUE(ItemDataTable::parse(json::object(), check, "t").empty());
  EXPECT_TRUE(ItemDataTable::load("sceneWidgets/none.json", check).empty());
}
