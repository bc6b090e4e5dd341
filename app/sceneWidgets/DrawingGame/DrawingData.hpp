#pragma once
// The picture table of the colouring activity: row i is the picture of level i of
// colour_drawing_game (it is not keyed by activity or level name). A picture is an outline drawn
// above its parts, and for each part a picture and a mask of the same index; part 1 is the
// background board.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Files;
}

namespace app {

struct ColouringPicture {
  std::string completeSketch;              // the outline, drawn 660 x 484 above every part
  std::vector<std::string> originalImage;  // each part's picture, part 1 first
  std::vector<std::string> maskedImage;    // each part's mask, in the same order
  size_t parts() const { return originalImage.size(); }
};

namespace DrawingData {

inline constexpr const char* kResource = "sceneWidgets/DrawingGame/DrawingData.json";
// Stands in for an absent outline, part picture or part mask.
inline constexpr const char* kPlaceholder = "assets/drawing_game/drawing_data/default_image/whiteBoard.png";

// The rows of the table's JSON (a list of {completeSketch, sketchImageData: {originalImage,
// maskedImage}}). A row whose two lists differ in length keeps the shorter length, with a console
// line; a row that is not an object is an empty picture, so later rows keep their level.
std::vector<ColouringPicture> parse(const nlohmann::json& table);
// The shipped table; empty (with a console line) when it cannot be read.
std::vector<ColouringPicture> load(const engine::Files& files);
// Row `level` (from 1), or nothing.
std::optional<ColouringPicture> row(const std::vector<ColouringPicture>& table, int level);

}  // namespace DrawingData

}  // namespace app
