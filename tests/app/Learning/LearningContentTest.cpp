// The learning cards' content against the catalogue it serves: a record for every level, digits
// on every number level, at most two characters, the counting objects inside the frame, every
// picture and every sound key generated, and every word card narrow enough for its place.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/LearningActivity.hpp"
#include "app/sceneWidgets/HintHand/HintHand.hpp"
#include "app/sceneWidgets/Learning/LearningGamePlayPrms.hpp"
#include "app/utilities/FileUtility.hpp"
#include "app/utilities/SoundController.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"

namespace prms = app::LearningGamePlayPrms;

// The walk goes over the catalogue's levels and looks each one up in the table, so a level without
// a record fails, while a record without a level would pass unnoticed.
TEST(LearningContent, EveryLevelOfBothActivitiesHasACompleteRecord) {
  apptest::Harness h;
  app::Services& s = h.s();
  const prms::Table table = prms::load(*s.fileUtility, s.geometry);
  const app::Geometry& g = s.geometry;
  // A picture counts as made when its size can be read through the engine's own files; an empty
  // result means it is missing or unreadable.
  auto pictureMade = [&](const std::string& path) {
    return engine::imageFileSize(h.engine->files(), path).has_value();
  };
  // Two things must hold: the key resolves to a path, and that path exists under the generated
  // resources. An unknown key gives false before the path is dereferenced.
  auto soundMade = [&](const std::string& key) {
    auto path = s.soundController->keys().path(key);
    return path && std::filesystem::exists(std::filesystem::path(PIMBOLO_GENERATED_RESOURCES) / *path);
  };
  for (const char* path :
       {app::LearningActivity::kBackground, app::LearningActivity::kFrame, app::HintHand::kPicture})
    EXPECT_TRUE(pictureMade(path)) << path;
  for (const char* key :
       {"drag_number_correct_position", "drag_letter_correct_position", "explosion", "correct", "wrong"})
    EXPECT_TRUE(soundMade(key)) << key;

  // The level counts are pinned because the loop below checks only what the catalogue lists: with
  // an empty or shortened list it would pass without looking at the lost levels.
  const std::map<std::string, size_t> expected = {{"123_learn_game", 10}, {"abc_learn_game", 26}};
  for (const auto& [id, count] : expected) {
    app::GamePtr game = s.GAMESLIST->getGameById(id);
    ASSERT_NE(game, nullptr) << id;
    EXPECT_EQ(game->getLevels().size(), count) << id;
    for (const auto& level : game->getLevels()) {
      SCOPED_TRACE(id + " " + level.name);
      const prms::LevelPrms* r = prms::find(table, id, level.name);
      // The record is dereferenced from here on, so this has to be an ASSERT. It ends the whole
      // test, so the levels after the first missing record are not looked at in that run.
      ASSERT_NE(r, nullptr);
      ASSERT_TRUE(r->letterText.has_value());
      EXPECT_GE(r->letterText->size(), 1u);
      EXPECT_LE(r->letterText->size(), 2u);
      EXPECT_FALSE(r->wordText.text.empty());
      ASSERT_TRUE(r->letterSoundId.has_value());
      // The instruction sound is optional and falls back to the character sound, so a record
      // without one just has the same key checked twice.
      std::vector<std::string> keys = {*r->letterSoundId, r->wordSoundId, r->characterSoundId,
                                       r->instructionSoundId.value_or(r->characterSoundId)};
      if (id == std::string("123_learn_game")) {
        // The level's number comes from its place in the list, by pointer difference, which works
        // only because the loop takes each level by reference. The fifth level is at index 4, so n
        // is 5 and its text must be "5".
        const int n = static_cast<int>(&level - &game->getLevels()[0]) + 1;
        EXPECT_EQ(*r->letterText, std::vector<std::string>{std::to_string(n)});
        ASSERT_TRUE(r->countingPrms.has_value());
        EXPECT_TRUE(pictureMade(r->countingPrms->path)) << r->countingPrms->path;
        // Both lists are indexed up to n - 1 below, so their sizes must be settled first; level 3
        // needs exactly three positions and three sounds.
        ASSERT_EQ(r->countingPrms->positions.size(), static_cast<size_t>(n));
        ASSERT_EQ(r->countingPrms->countingSounds.size(), static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
          EXPECT_EQ(r->countingPrms->countingSounds[k], "number_" + std::to_string(k + 1));
          // Inside the frame, below the digit and the word.
          const auto& p = r->countingPrms->positions[k];
          // The 60 is added to the object's centre. Across, a centre 359 from _w gives 419 and
          // passes, while 360 fails; down, the centre must lie strictly between _h + 40 and _h +
          // 220.
          EXPECT_LT(std::abs(p.x - g._w) + 60, 420) << k;
          EXPECT_GT(p.y, g._h + 40) << k;
          EXPECT_LT(p.y + 60, g._h + 280) << k;
        }
        // The counting sounds join the record's own keys so that the one loop below checks them
        // all.
        keys.insert(keys.end(), r->countingPrms->countingSounds.begin(),
                    r->countingPrms->countingSounds.end());
      } else {
        ASSERT_TRUE(r->wordImage.has_value());
        EXPECT_TRUE(pictureMade(r->wordImage->path)) << r->wordImage->path;
      }
      for (const auto& key : keys) EXPECT_TRUE(soundMade(key)) << key;
      // The word as the screen shows it stays within about 380 units, so that on its place
      // (_w + 200) it ends inside the frame.
      auto card = app::LearningObject::init(
          *s.widgets, {.textPrms = app::LearningObjectDef::TextPrms{.text = r->wordText.text,
                                                                    .fontSize = r->wordText.fontSize}});
      // This is the bare width of the text. The shown text's box is wider by a fixed padding, so
      // the limit would mean something else if it were compared with that box.
      EXPECT_LE(card->measuringText()->measured().width, 385) << r->wordText.text;
    }
  }
}

namespace {

// The text of the first shown object with this id in a tree dump.
std::string textOf(const nlohmann::json& n, const std::string& id) {
  // Only direct children are asked for a text. If a matching node has none, the search goes on
  // below it, depth first. An empty string comes back both when nothing matches and when the text
  // found is empty, and the search then moves on to the next sibling.
  if (n.value("id", "") == id)
    for (const auto& c : n.value("children", nlohmann::json::array()))
      if (c.contains("text")) return c["text"];
  for (const auto& c : n.value("children", nlohmann::json::array())) {
    std::string t = textOf(c, id);
    if (!t.empty()) return t;
  }
  return "";
}

}  // namespace

// This one runs the built program as a separate process. Its documents go to a fresh temporary
// directory, so progress saved by an earlier run cannot change the level it starts from.
TEST(LearningContent, TheScriptPlaysANumberAndALetterLevelThroughTheBinary) {
  testsupport::TempDir docs, out;
  std::string script = testsupport::readText(std::string(PIMBOLO_TEST_DATA) + "/app/learning_cards.txt");
  // Each placeholder, five characters long, becomes the output directory, so the dumps land where
  // they are read back below. The loop ends because a replaced placeholder is no longer found.
  for (size_t at; (at = script.find("@OUT@")) != std::string::npos;)
    script.replace(at, 5, out.path().string());
  testsupport::writeText(out / "script.txt", script);
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               (out / "script.txt").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  // The whole output is compared, so an extra, missing or reordered line fails as well.
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.PlayingLevelSelection\n"
            "scene: scene.LearningActivity\n"
            "scene: scene.PlayingLevelSelection\n"
            "scene: scene.MainScrollMenu\n"
            "scene: scene.PlayingLevelSelection\n"
            "scene: scene.MainScrollMenu\n");
  // The dumps show which level was on screen: a number level's text is its own number, so "5"
  // means level 5.
  EXPECT_EQ(textOf(nlohmann::json::parse(testsupport::readText(out / "numbers_next.json")), "char_1"), "5");
  EXPECT_EQ(textOf(nlohmann::json::parse(testsupport::readText(out / "letters_next.json")), "char_1"), "H");
}
