#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/NotificationController.hpp"

using app::NotificationController;

TEST(DeepLink, PairsAreReadLeftToRightAndNothingIsDecoded) {
  struct Case {
    std::string address;
    std::optional<std::string> activity;
  };
  const Case cases[] = {
      {"pimbolokidsquillet://?activity=abc_trace_game", "abc_trace_game"},
      {"pimbolokidsquillet://open?activity=abc_trace_game", "abc_trace_game"},
      {"pimbolokidsquillet://activity=kitchen_game", "kitchen_game"},
      // The last pair of a key wins.
      {"pimbolokidsquillet://?activity=a&x=1&activity=b", "b"},
      {"pimbolokidsquillet://?activity=a?activity=b", "b"},
      // No percent-decoding, no "+" to blank.
      {"pimbolokidsquillet://?activity=abc%5Ftrace+game", "abc%5Ftrace+game"},
      // A slash is no separator, so it belongs to the key.
      {"pimbolokidsquillet://open/activity=abc_trace_game", std::nullopt},
      // Empty values and text without "=" are skipped.
      {"pimbolokidsquillet://?activity=", std::nullopt},
      {"pimbolokidsquillet://?activity=&flag&activity=c", "c"},
      {"pimbolokidsquillet://?activity==x", std::nullopt},
      {"pimbolokidsquillet://?activity=a=b", "a"},
      {"pimbolokidsquillet://", std::nullopt},
      {"", std::nullopt},
      // Other forms are read the same way; the scheme is dropped only at the start.
      {"https://example.org/open?activity=ai_doodle", "ai_doodle"},
      {"xpimbolokidsquillet://?activity=ai_doodle", "ai_doodle"},
      {"?activity=pimbolokidsquillet://x", "pimbolokidsquillet://x"},
  };
  for (const auto& c : cases) {
    auto pairs = NotificationController::readDeepLinkPairs(c.address);
    auto it = pairs.find("activity");
    std::optional<std::string> got = it == pairs.end() ? std::nullopt : std::optional(it->second);
    EXPECT_EQ(got, c.activity) << c.address;
  }
  EXPECT_EQ(NotificationController::readDeepLinkPairs("pimbolokidsquillet://p?a=1&b=2?c=3&a=4"),
            (std::map<std::string, std::string>{{"a", "4"}, {"b", "2"}, {"c", "3"}}));
}

TEST(DeepLink, LeadingVersionReadsTheFirstThreeCharacters) {
  struct Case {
    std::string version;
    std::optional<double> value;
  };
  const Case cases[] = {{"13", 13},
                        {"14", 14},
                        {"8.1.0", 8.1},
                        {"12", 12},
                        {"13.0.1", 13},
                        {"4.4.2", 4.4},
                        {"abc", std::nullopt},
                        {"", std::nullopt},
                        {"1.x", std::nullopt},
                        {"6.1.0-18", 6.1}};
  for (const auto& c : cases)
    EXPECT_EQ(NotificationController::leadingVersion(c.version), c.value) << c.version;
}
