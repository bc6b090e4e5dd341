#pragma once
// The memory cards' faces: by activity id, a plain list of faces (no level names), read from
// "sceneWidgets/MatchingPairGamePlayPrms.json".

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

class FileUtility;

namespace MatchingPairGamePlayPrms {

constexpr const char* kResource = "sceneWidgets/MatchingPairGamePlayPrms.json";

struct Face {
  std::string text;     // a text face: a digit or a letter
  std::string imgPath;  // a picture face, used when there is no text
  std::string soundId;  // its spoken name (the screen plays none for a card)
};

using Table = std::map<std::string, std::vector<Face>>;
// A missing or broken file gives an empty table, with a console line.
Table load(const FileUtility& files);
Table parse(const nlohmann::json& j);

// Cards per row for a deal of `cards` cards.
int cardsPerRow(int cards);

}  // namespace MatchingPairGamePlayPrms
}  // namespace app
