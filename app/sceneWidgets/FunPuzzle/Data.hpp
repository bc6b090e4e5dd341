#pragma once
// `sceneWidgets.FunPuzzle.Data`: the picture puzzle's levels, keyed by level name ("level_1"),
// read from the resource "sceneWidgets/FunPuzzle/Data.json". A level is the picture of a place,
// its instruction and the things missing from it; each thing has a piece (drawn at scale 1 on
// the board) and a silhouette placed on the picture at its `positionFactor` from the screen
// centre, both shown at the thing's `scale` once the piece leaves the board.
//
// Absent keys take defaults (`threeObjAtOnces` false, `levelData` empty, no `updateAnsImg`). A
// table that is missing or does not decode gives a console line and no levels; a level that is
// not an object, or a thing that is not, is left out with a console line. What the scene does
// with a level that has no things is its own matter.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "engine/display/Geometry.hpp"

namespace engine {
class Files;
}

namespace app {

struct PuzzleThing {
  float scale = 1;
  ImageSpec questionImg;                    // the silhouette; `more` holds its positionFactor
  ImageSpec answerImg;                      // the piece, and the filled picture unless updateAnsImg
  std::optional<ImageSpec> updateAnsImg{};  // the filled picture, where it differs from the piece

  // The silhouette's centre from the screen centre (0, 0 when absent).
  engine::Point positionFactor() const;
  // The picture that stands in the silhouette's place once it is filled.
  const ImageSpec& filledImg() const { return updateAnsImg ? *updateAnsImg : answerImg; }
  // The file name of the piece without its extension ("cow" for ".../cow.png"): the ids' stem.
  std::string stem() const;

  static PuzzleThing fromJson(const nlohmann::json& j);
};

struct PuzzleLevel {
  std::string bgImgPath;
  std::string soundId;
  bool threeObjAtOnces = false;
  std::vector<PuzzleThing> levelData;

  static PuzzleLevel fromJson(const nlohmann::json& j, const std::string& name);
};

class Data {
 public:
  static constexpr const char* kResource = "sceneWidgets/FunPuzzle/Data.json";

  static Data load(const engine::Files& files);
  static Data parse(const nlohmann::json& table);

  // The level under `name`; nothing when the table has none.
  std::optional<PuzzleLevel> level(const std::string& name) const;
  const std::map<std::string, PuzzleLevel>& levels() const { return levels_; }

 private:
  std::map<std::string, PuzzleLevel> levels_;
};

}  // namespace app
