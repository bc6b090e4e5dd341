#pragma once
// The memory cards' faces: by activity id, a plain list of faces (no level names), read from
// "sceneWidgets/MatchingPairGamePlayPrms.json".

#include <string>
#include <vector>

#include "app/game/GamePlayPrmsTable.hpp"

namespace app {

class FileUtility;

namespace MatchingPairGamePlayPrms {

constexpr const char* kResource = "sceneWidgets/MatchingPairGamePlayPrms.json";

struct Face {
  std::string text;     // a text face: a digit or a letter
  std::string imgPath;  // a picture face, used when there is no text
  std::string soundId;  // its spoken name (the screen plays none for a card)
};

// The table (a missing or broken file gives an empty one, with a console line).
GamePlayPrmsTable load(const FileUtility& files);
// An activity's faces in the table's order; none when it has no list.
std::vector<Face> faces(const GamePlayPrmsTable& t, const std::string& activityId);

// Cards per row for a deal of `cards` cards.
int cardsPerRow(int cards);

}  // namespace MatchingPairGamePlayPrms
}  // namespace app
