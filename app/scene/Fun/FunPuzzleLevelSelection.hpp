#pragma once
// "scene.Fun.FunPuzzleLevelSelection": the picture puzzle's island with its eight places, from
// the fixed table below whatever the activity's record holds. Place i is a group with id "i"
// (its level number) that opens level i by the fixed-map press rule of LevelSelectionScene: a
// press that leaves the place's 180 x 180 square selects nothing. The map marks no current or
// finished level; any place may be chosen at any time.

#include <array>
#include <memory>
#include <vector>

#include "app/scene/LevelSelectionScene.hpp"

namespace engine {
class Group;
class Image;
}  // namespace engine

namespace app {

class FunPuzzleLevelSelection : public LevelSelectionScene {
 public:
  static constexpr const char* kName = "scene.Fun.FunPuzzleLevelSelection";
  static constexpr const char* kBackground = "assets/shape_puzzle/level_selection/background.jpg";
  static constexpr const char* kIsland = "assets/shape_puzzle/level_selection/island.png";
  static constexpr float kIslandWidth = 1009, kIslandHeight = 650;
  static constexpr float kPlaceSize = 180;
  static constexpr float kOverlayAlpha = 0.5f;

  struct Place {
    const char* path;        // the place's picture
    const char* overlayImg;  // laid over it while it is pressed
    float x, y;              // its centre from the screen centre
  };
  // Level i is row i - 1.
  static const std::array<Place, 8>& places();

  explicit FunPuzzleLevelSelection(Services& services) : LevelSelectionScene(services) {}

  void create(const engine::SceneOptions& options) override;

  const std::shared_ptr<engine::Group>& map() const { return map_; }
  // The place widgets in level order, and each one's pressed overlay.
  const std::vector<std::shared_ptr<engine::Group>>& placeWidgets() const { return places_; }
  const std::vector<std::shared_ptr<engine::Image>>& overlays() const { return overlays_; }

 private:
  std::shared_ptr<engine::Group> map_;
  std::vector<std::shared_ptr<engine::Group>> places_;
  std::vector<std::shared_ptr<engine::Image>> overlays_;
};

}  // namespace app
