// The content check of spelling and memory pairs: the shipped catalogue against the two tables
// and the subjects' item list, and every picture and spoken word they name generated.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Services.hpp"
#include "app/sceneWidgets/SubjectItems.hpp"
#include "support/AppHarness.hpp"

namespace {

// A file that cannot be opened gives parse an empty stream, which throws, so a misnamed resource
// fails the test instead of passing as an empty table.
nlohmann::json readJson(const std::string& name) {
  std::ifstream in(std::string(PIMBOLO_SOURCE_RESOURCES) + "/" + name);
  return nlohmann::json::parse(in);
}
bool generated(const std::string& path) {
  return std::filesystem::exists(std::filesystem::path(PIMBOLO_GENERATED_RESOURCES) / path);
}

const char* kSubjects[] = {"123",        "abc",           "birds",  "colours",   "fruits",
                           "first_word", "parts_of_body", "shapes", "transport", "vegetables"};

// Holds the shipped JSON tables, read afresh for each test that makes one. The members are not
// const, so looking up a missing game or subject with operator[] adds a null there; its size is 0
// and the count checks in the tests then fail.
struct Content {
  nlohmann::json games = readJson("game/parameters.json")["games"];
  nlohmann::json spelling = readJson("sceneWidgets/SpellingGamePlayPrms.json");
  nlohmann::json pairs = readJson("sceneWidgets/MatchingPairGamePlayPrms.json");
  nlohmann::json items = readJson("sceneWidgets/SubjectItems.json");
  nlohmann::json sounds = readJson("utilities/SoundLoader.json")["sounds"];
  // The assertion returns from this function alone, so the caller's loop goes on to the next
  // sound. It has to come first: for a missing key, sounds[key] would be null and
  // get<std::string>() would throw.
  void expectSound(const std::string& key) {
    ASSERT_TRUE(sounds.contains(key)) << key;
    EXPECT_TRUE(generated(sounds[key].get<std::string>())) << key;
  }
};

}  // namespace

TEST(SubjectContent, EverySpellingLevelHasAWordOfThreeToTenLettersItsPictureAndItsVoice) {
  Content c;
  for (const char* subject : kSubjects) {
    const std::string id = std::string(subject) + "_spelling_game";
    SCOPED_TRACE(id);
    const auto& levels = c.games[id]["levels"];
    ASSERT_GE(levels.size(), 2u);
    const auto& list = c.items[subject];
    // Must stop the test on a mismatch, because list is read as const and list[k] past its end is
    // undefined.
    ASSERT_EQ(list.size(), levels.size());  // level k is item k
    for (size_t k = 0; k < levels.size(); ++k) {
      const std::string level = levels[k]["name"];
      SCOPED_TRACE(level);
      ASSERT_TRUE(c.spelling[id].contains(level));
      const auto& rec = c.spelling[id][level];
      const std::string word = rec["word"];
      EXPECT_EQ(word, list[k]["word"]);
      EXPECT_GE(word.size(), 3u);
      EXPECT_LE(word.size(), 10u);  // ten tiles at 0.88 fit the 800-unit frame
      // With only ASCII letters let through, word.size() really counts letters; an accented letter
      // takes two bytes in UTF-8 and would fail here.
      for (char ch : word) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) << word;
      EXPECT_TRUE(generated(rec["wordImage"]["path"])) << rec["wordImage"]["path"];
      EXPECT_EQ(rec["wordImage"]["path"], list[k]["picture"]);
      EXPECT_FLOAT_EQ(rec["wordImage"]["scale"].get<float>(), 0.64f);
      c.expectSound(rec["wordSoundId"]);
    }
  }
}

TEST(SubjectContent, EveryMemoryActivityHasAFacePerPairOfItsLastLevelAndEachFaceIsMade) {
  Content c;
  for (const char* subject : kSubjects) {
    const std::string id = std::string(subject) + "_pair_matching_game";
    SCOPED_TRACE(id);
    const size_t levels = c.games[id]["levels"].size();
    EXPECT_GE(levels, 2u);
    EXPECT_LE(levels, 11u);  // 24 cards fill the grid
    const auto& faces = c.pairs[id];
    // Level n deals n + 1 pairs: level 1 needs 2 faces, and an activity of 11 levels needs 12,
    // which makes the 24 cards.
    ASSERT_GE(faces.size(), levels + 1);
    for (const auto& f : faces) {
      if (f.contains("text")) {
        EXPECT_FALSE(f["text"].get<std::string>().empty());
      } else {
        EXPECT_TRUE(generated(f["imgPath"])) << f["imgPath"];
      }
      c.expectSound(f["soundId"]);
    }
  }
}

TEST(SubjectContent, EveryItemHasItsPictureFaceAndVoice) {
  Content c;
  apptest::Harness h;
  const app::SubjectItems::Table items = app::SubjectItems::load(*h.s().fileUtility);
  // Equal sizes here and the lookup of each name below together prove that the table holds these
  // ten subjects and no others.
  ASSERT_EQ(items.size(), std::size(kSubjects));
  for (const char* subject : kSubjects) {
    SCOPED_TRACE(subject);
    ASSERT_TRUE(items.count(subject));
    EXPECT_GE(items.at(subject).size(), 9u);
    for (const auto& item : items.at(subject)) {
      EXPECT_TRUE(generated(item.picture)) << item.picture;
      // The text subjects' cards show characters; every other subject has a picture face.
      if (std::string(subject) == "123" || std::string(subject) == "abc") {
        EXPECT_TRUE(item.face.empty());
      } else {
        EXPECT_TRUE(generated(item.face)) << item.face;
      }
      c.expectSound(item.soundId);
    }
  }
}
