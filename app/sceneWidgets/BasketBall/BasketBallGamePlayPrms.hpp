#pragma once
// The basketball quiz's table: by activity id, its levels' answers and spoken words, and for a
// picture quiz the pictures every level draws its wrong balls from. Read from
// "sceneWidgets/BasketBallGamePlayPrms.json".
//
//   auto table = BasketBallGamePlayPrms::load(*s.fileUtility);
//   auto level = BasketBallGamePlayPrms::level(table, "123_basket_ball_game", "level_4");
//   // level.text == "3", level.soundId == "number_3"

#include <optional>
#include <string>
#include <vector>

#include "app/game/GamePlayPrmsTable.hpp"

namespace app {

class FileUtility;

namespace BasketBallGamePlayPrms {

constexpr const char* kResource = "sceneWidgets/BasketBallGamePlayPrms.json";
constexpr float kFontSize = 70;  // of every text ball

struct Level {
  // A text quiz's answer (`textPrms`); absent for a picture quiz or an empty record.
  std::optional<std::string> text;
  float fontSize = kFontSize;
  // The texts the wrong balls are drawn from; numbers in the table come as their digits.
  std::vector<std::string> otherOptions;
  // A picture quiz's answer, used only without `textPrms`; empty when absent.
  std::string imgPath;
  std::string soundId;
};

// The table (a missing or broken file gives an empty one, with a console line).
GamePlayPrmsTable load(const FileUtility& files);
// A level's record; an empty one when the activity, the level or a field is missing.
Level level(const GamePlayPrmsTable& t, const std::string& activityId, const std::string& levelName);
// A picture quiz's `all_objs`; empty when absent.
std::vector<std::string> allObjs(const GamePlayPrmsTable& t, const std::string& activityId);

}  // namespace BasketBallGamePlayPrms

}  // namespace app
