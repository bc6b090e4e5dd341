// The jigsaw's content check: the shipped catalogue against the table, every level's pictures and
// spoken word generated, and every level's pieces composited at their offsets equal to its
// finished picture pixel for pixel, at 1x and @2x.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/Images.hpp"

namespace fs = std::filesystem;
using testsupport::loadPixels;
using testsupport::PixelImage;

namespace {

// The name is relative to the source resources folder. A file that cannot be opened gives parse
// nothing to read, so it throws and the test fails there rather than going on with empty data.
nlohmann::json readJson(const std::string& name) {
  std::ifstream in(std::string(PIMBOLO_SOURCE_RESOURCES) + "/" + name);
  return nlohmann::json::parse(in);
}
const fs::path kGenerated = PIMBOLO_GENERATED_RESOURCES;

// An entry is used twice: with "_jigsaw_puzzle_game" appended it is the activity's id, and bare it
// is the key into SubjectItems.json.
const char* kSubjects[] = {"123",        "abc",           "birds",  "colours",   "fruits",
                           "first_word", "parts_of_body", "shapes", "transport", "vegetables"};

}  // namespace

TEST(JigsawContent, EveryLevelHasTwoToFourPiecesInsideItsPictureAndItsWord) {
  nlohmann::json games = readJson("game/parameters.json")["games"];
  nlohmann::json table = readJson("sceneWidgets/JigsawPuzzlePrms.json");
  nlohmann::json items = readJson("sceneWidgets/SubjectItems.json");
  nlohmann::json sounds = readJson("utilities/SoundLoader.json")["sounds"];
  size_t levelsSeen = 0;
  for (const char* subject : kSubjects) {
    const std::string id = std::string(subject) + "_jigsaw_puzzle_game";
    SCOPED_TRACE(id);
    // games is not const, so an absent id is inserted as null instead of failing. Its levels then
    // have size 0 and the next assertion stops the test.
    const auto& levels = games[id]["levels"];
    ASSERT_GE(levels.size(), 2u);  // the level choice needs two
    std::map<size_t, int> counts;
    for (size_t k = 0; k < levels.size(); ++k) {
      const std::string level = levels[k]["name"];
      SCOPED_TRACE(level);
      // Checked before the lookup below, because operator[] on this non-const table would quietly
      // insert an empty record.
      ASSERT_TRUE(table[id].contains(level));
      const auto& rec = table[id][level];
      const auto& pos = rec["pos"];
      ASSERT_GE(pos.size(), 2u);
      ASSERT_LE(pos.size(), 4u);
      ++counts[pos.size()];
      const std::string soundId = rec["soundId"];
      if (std::string(subject) != "abc") {
        // A list of items shorter than the levels is padded with null by the non-const index, so
        // the comparison fails rather than reading past the end.
        EXPECT_EQ(soundId, items[subject][k]["soundId"]);  // level k is item k
      }
      ASSERT_TRUE(sounds.contains(soundId)) << soundId;
      EXPECT_TRUE(fs::exists(kGenerated / sounds[soundId].get<std::string>())) << soundId;
      const std::string dir = "assets/jigsaw_puzzles/" + id + "/" + level + "/";
      PixelImage whole = loadPixels(kGenerated / (dir + "puzzle_complete.png"));
      ASSERT_EQ(whole.w, 340);
      ASSERT_EQ(whole.h, 340);
      for (const auto& p : pos) {
        // Offsets run from the picture's centre, so with a width of 340 they must lie strictly
        // between -170 and 170. This bounds a piece's centre; its edges are checked in the
        // rebuilding test.
        EXPECT_LT(std::abs(p["x"].get<double>()), whole.w / 2.0) << p;
        EXPECT_LT(std::abs(p["y"].get<double>()), whole.h / 2.0) << p;
      }
      ++levelsSeen;
    }
    if (std::string(subject) != "abc") {  // the nine by rule mix their sizes, about a third each
      // The division is whole: 11 levels need at least 3 of each size. A size that did not occur
      // reads as 0 from the map and fails.
      for (size_t n : {2u, 3u, 4u}) EXPECT_GE(counts[n], static_cast<int>(levels.size() / 3)) << n;
    }
  }
  EXPECT_EQ(levelsSeen, 115u);
  // The alphabet's rows as given, "quil" and all.
  EXPECT_EQ(table["abc_jigsaw_puzzle_game"]["level_17"]["soundId"], "word_quil");
  EXPECT_EQ(table["abc_jigsaw_puzzle_game"]["level_3"]["pos"][3], (nlohmann::json{{"x", 31}, {"y", 84.8}}));
  EXPECT_EQ(table["abc_jigsaw_puzzle_game"]["level_26"]["pos"][0], (nlohmann::json{{"x", 103}, {"y", 100}}));
}

TEST(JigsawContent, EveryLevelsPiecesRebuildItsPicturePixelForPixel) {
  nlohmann::json table = readJson("sceneWidgets/JigsawPuzzlePrms.json");
  // Walks the table, not the catalogue, so a row that no level names must have its pictures too.
  for (const auto& [id, levels] : table.items()) {
    if (!levels.is_object()) continue;
    for (const auto& [level, rec] : levels.items()) {
      const fs::path dir = kGenerated / "assets/jigsaw_puzzles" / id / level;
      for (int scale : {1, 2}) {
        SCOPED_TRACE(id + " " + level + " at " + std::to_string(scale) + "x");
        const std::string suffix = scale == 2 ? "@2x.png" : ".png";
        PixelImage whole = loadPixels(dir / ("puzzle_complete" + suffix));
        ASSERT_EQ(whole.w, 340 * scale);
        // Starts fully transparent, so a spot no piece covers shows up as a difference wherever
        // the finished picture is visible.
        PixelImage rebuilt{whole.w, whole.h, std::vector<uint8_t>(whole.px.size(), 0)};
        for (size_t i = 0; i < rec["pos"].size(); ++i) {
          const std::string name = "piece_" + std::to_string(i + 1);
          PixelImage piece = loadPixels(dir / (name + suffix));
          // The 1x picture gives the natural size at both scales, because the table's offsets are
          // in 1x units.
          PixelImage base = loadPixels(dir / (name + ".png"));
          ASSERT_GT(piece.w, 0) << name;
          ASSERT_EQ(piece.w, base.w * scale) << name;
          // Drawn at its natural size with its centre on the board centre plus its offset.
          const double cx = whole.w / (2.0 * scale) + rec["pos"][i]["x"].get<double>();
          const double cy = whole.h / (2.0 * scale) + rec["pos"][i]["y"].get<double>();
          // Rounds to the nearest whole 1x pixel, halves upwards, and only then scales, so both
          // sizes land on the same spot. A piece 101 wide at offset -60 has cx 110 and a left edge
          // of 59.5, which becomes 60, or 120 at @2x. The floor keeps negative edges rounding the
          // same way, where a bare cast would go towards zero.
          const int L = static_cast<int>(std::floor(cx - base.w / 2.0 + 0.5)) * scale;
          const int T = static_cast<int>(std::floor(cy - base.h / 2.0 + 0.5)) * scale;
          int opaque = 0;
          for (int v = 0; v < piece.h; ++v)
            for (int u = 0; u < piece.w; ++u) {
              const uint8_t* p = piece.at(u, v);
              // Transparent margins may hang over the board's edge and must not wipe out a
              // neighbour drawn earlier.
              if (!p[3]) continue;
              ++opaque;
              const int x = L + u, y = T + v;
              ASSERT_TRUE(x >= 0 && y >= 0 && x < whole.w && y < whole.h) << name;
              // Four bytes a pixel, row after row, overwritten without blending: where two pieces
              // overlap, the later one wins.
              std::copy(p, p + 4, &rebuilt.px[(static_cast<size_t>(y) * whole.w + x) * 4]);
            }
          EXPECT_GT(opaque, 0) << name << " is empty";
        }
        int differ = 0;
        for (int y = 0; y < whole.h; ++y)
          for (int x = 0; x < whole.w; ++x) {
            const uint8_t *a = whole.at(x, y), *b = rebuilt.at(x, y);
            // Alpha must match everywhere, but colour is compared only where something is visible,
            // since a fully transparent pixel may hold any colour.
            differ += a[3] != b[3] || (a[3] && !std::equal(a, a + 4, b));
          }
        EXPECT_EQ(differ, 0);
      }
    }
  }
}
