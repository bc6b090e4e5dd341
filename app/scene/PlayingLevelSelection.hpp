#pragma once
// The level map of the learning and tracing activities: a winding path that scrolls sideways,
// with one round icon per level of the current activity, in the desert or garden theme that the
// activity's `themeColor` names. It opens centred on the current level; opened from the menu at
// level 1 to 3 it scrolls a little way right and back to show that the path goes on.

#include <memory>
#include <vector>

#include "app/scene/LevelSelectionScene.hpp"
#include "app/sceneWidgets/LevelIconPrms.hpp"
#include "app/sceneWidgets/LevelSelectionUIPrms.hpp"
#include "engine/display/Image.hpp"

namespace engine {
class ScrollView;
}

namespace app {

class PlayingLevelSelection : public LevelSelectionScene {
 public:
  static constexpr const char* kName = "scene.PlayingLevelSelection";
  static constexpr const char* kScreenName = "PlayingLevelSelection";
  static constexpr int kIconPlaces = 45;
  // The path's origin lies this far right of the scroll view's left edge.
  static constexpr float kPathLeft = 100;
  static constexpr engine::Ms kInitialScrollMs = 100;
  static constexpr float kHintScrollX = -200;
  static constexpr engine::Ms kHintScrollMs = 300;

  explicit PlayingLevelSelection(Services& services) : LevelSelectionScene(services) {}

  void create(const engine::SceneOptions& options) override;
  void show(engine::ScenePhase phase, const engine::SceneOptions& options) override;

  // Place i (1 to 45) relative to the path's origin.
  static engine::Point iconPlace(int i);
  // The start piece and the repeating pieces that carry n levels.
  static int pathPieceCount(int levels);
  // The scroll position that brings icon c to the middle of a view `width` wide, given the x of
  // icon c (0 when there is none) and of the last icon.
  static float initialScroll(float width, float currentIconX, float lastIconX);
  // Whether the map shows that the path goes on: opened from the menu at level 1, 2 or 3.
  static bool wantsHintScroll(bool showNextContentAnimation, int currentLevel);

  const std::shared_ptr<engine::ScrollView>& scrollView() const { return scrollView_; }
  const std::vector<std::shared_ptr<engine::Image>>& pathPieces() const { return pieces_; }
  const std::vector<std::shared_ptr<engine::Group>>& icons() const { return icons_; }
  const LevelSelectionUIPrms::ThemePrms& theme() const { return theme_; }

 protected:
  // This map keeps the activity's theme for later visits; home clears it.
  void clearKeptState() override;

 private:
  void layPath(engine::Group& path, int pieces);
  std::shared_ptr<engine::Group> decoration();
  void addDesertDecoration(engine::Group& g);
  void addGardenDecoration(engine::Group& g);
  std::shared_ptr<engine::Group> buildIcon(const LevelIconPrms::IconPrms& prms, int level);
  int draw(int a, int b);

  LevelSelectionUIPrms::ThemePrms theme_;
  int currentLevel_ = 1;
  std::shared_ptr<engine::ScrollView> scrollView_;
  std::vector<std::shared_ptr<engine::Image>> pieces_;
  std::vector<std::shared_ptr<engine::Group>> icons_;
};

}  // namespace app
