// The child-safety filter and the AI fields' editing rule, one table each; and the word list's form.

#include <gtest/gtest.h>

#include <set>

#include "app/BadWords.hpp"
#include "app/Host.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/files/Files.hpp"

using app::Utility;

// Text is split at blanks, tabs and line breaks, and a token must equal an entry as a whole once
// its case is folded. Punctuation stays part of the token, so "badword!" passes.
TEST(WordFilter, WholeTokensOnlyWithCaseFoldedAndTwoWordEntriesNeverMatching) {
  const std::vector<std::string> words = {"badword", "ugly thing", "ugly"};
  const std::pair<const char*, bool> cases[] = {
      {"A Badword Here", true},
      {"BADWORD", true},
      {"badword!", false},
      {"a badwords list", false},
      {"notbadword", false},
      {"ugly thing", true},  // "ugly" is listed alone too
      {"thing", false},
      {"", false},
      {"   ", false},
      {"\t\t", false},
      {"cat\tbadword\ncat", true},
      {"Cat, badword.", false},
  };
  for (auto& [text, refused] : cases)
    EXPECT_EQ(Utility::containsWords(text, words), refused) << '"' << text << '"';
  // The text splits into "ugly" and "thing", and neither equals the entry with the blank inside.
  EXPECT_FALSE(Utility::containsWords("ugly thing", {"ugly thing"}))
      << "a two-word entry alone never refuses";
}

// Leading blanks go, each word starts with a capital and the rest turns to lower case. Digits at a
// word's start are passed over, so "3d" gives "3D", but a digit inside a word starts no new one.
// The limit is 60 bytes, not characters.
TEST(WordFilter, TheFieldsEditingRule) {
  const std::string sixty(60, 'a');
  const std::string cat = "\xF0\x9F\x90\xB1";  // a four-byte character
  const std::pair<std::string, std::string> cases[] = {
      {"  hELLO wORLD", "Hello World"},
      {"3d car", "3D Car"},
      {"kitty2GO", "Kitty2go"},
      {"\t cat  ", "Cat  "},  // trailing blanks go only when the text is taken
      {sixty + "b", "A" + std::string(59, 'a')},
      {std::string(70, 'x'), "X" + std::string(59, 'x')},
      {std::string(58, 'a') + cat, "A" + std::string(57, 'a')},  // the character would cross byte 60
      {std::string(56, 'a') + cat + "b", "A" + std::string(55, 'a') + cat},
      {"caf\xC3\xA9 ok", "Caf\xC3\xA9 Ok"},
  };
  for (auto& [typed, shown] : cases) {
    std::string got = Utility::aiFieldText(typed, 60);
    EXPECT_EQ(got, shown) << '"' << typed << '"';
    EXPECT_LE(got.size(), 60u);
  }
  EXPECT_EQ(Utility::cutAtCharacter("ab\xC3\xA9", 3), "ab");
  // The last character takes bytes 45 and 46, so a limit of 45 drops it whole and leaves 44 bytes.
  EXPECT_EQ(Utility::aiFieldText(std::string(44, 'a') + "\xC3\xA9", 45), "A" + std::string(43, 'a'));
}

TEST(WordFilter, TheListIsLowerCaseTrimmedThreeToThirteenCharactersWithoutDuplicates) {
  engine::Files files(app::builtInResourceDirs(), {});
  auto words = app::BadWords::load(files);
  // With an empty list the loop below would check nothing and still pass.
  ASSERT_FALSE(words.empty());
  std::set<std::string> seen;
  for (const auto& w : words) {
    EXPECT_GE(w.size(), 3u) << w;
    EXPECT_LE(w.size(), 13u) << w;
    EXPECT_EQ(w.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << w;
    // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(w.front())) ||
                 std::isspace(static_cast<unsigned char>(w.back())))
        << w;
    EXPECT_TRUE(seen.insert(w).second) << "twice: " << w;
  }
  EXPECT_TRUE(Utility::containsWords("a Cocaine cat", words));
  EXPECT_FALSE(Utility::containsWords("A Happy Cat On A Hill", words));
}
