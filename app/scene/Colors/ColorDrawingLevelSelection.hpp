#pragma once
// "scene.Colors.ColorDrawingLevelSelection": the colouring activity's picture list. One card per
// level in a strip of two rows that scrolls sideways (odd levels on top, the order running down,
// then right), each showing its picture's outline; a press selects by the level-map rule
// (LevelSelectionScene). The strip's scroll position is kept in Globals::colorDrawringScrollViewX
// whenever the list is left other than through its home button, which sets it back to 0.

#include <memory>
#include <vector>

#include "app/scene/LevelSelectionScene.hpp"
#include "engine/display/Geometry.hpp"

namespace engine {
class ScrollView;
class Group;
}  // namespace engine

namespace app {

class ColorDrawingLevelSelection : public LevelSelectionScene {
 public:
  static constexpr const char* kName = "scene.Colors.ColorDrawingLevelSelection";
  static constexpr const char* kBackground = "assets/drawing_game/level_selection/level_selection_bg.jpg";
  static constexpr const char* kCard = "assets/drawing_game/level_selection/thumb_bg.png";
  // Shown for a level without a picture of its own.
  static constexpr const char* kFallbackOutline = "assets/drawing_game/drawing_data/car/car_image.png";
  static constexpr float kStripX = 85, kStripY = 14;
  static constexpr float kColumn = 350, kRow = 250;
  static constexpr float kScrollMargin = 220;

  explicit ColorDrawingLevelSelection(Services& services) : LevelSelectionScene(services) {}

  void create(const engine::SceneOptions& options) override;
  void show(engine::ScenePhase phase, const engine::SceneOptions& options) override;
  void hide(engine::ScenePhase phase) override;

  // Centre of level i's card in the strip.
  static engine::Point itemPlace(int level);

  const std::shared_ptr<engine::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<engine::Group>& strip() const { return strip_; }

 protected:
  void clearKeptState() override;

 private:
  std::shared_ptr<engine::ScrollView> scrollView_;
  std::shared_ptr<engine::Group> strip_;
  bool leavingHome_ = false;
};

}  // namespace app
