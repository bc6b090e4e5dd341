#pragma once
// "scene.MainScrollMenu", the home screen: one row per category of the catalogue, top to bottom,
// each a title card at the left edge over a horizontal strip of activity thumbnails. The list
// scrolls vertically and each strip sideways; a tap on a thumbnail opens its activity; the gear
// at the top left opens the parents' screen behind the parental gate; a star trail follows the
// finger on the background and while it scrolls.
//
// Built once per run and kept: leaving hides it with its scroll positions as they were, and
// coming back restarts the animated thumbnails, the music (at 0.4) and the rating trigger.
//
// A press on a thumbnail (or on a strip's empty part) is the thumbnail's until it travels more
// than 10 units from its start: up or down hands it to the list, else sideways to the strip
// (the vertical test first). A press lifted before that opens the activity.

#include <memory>
#include <vector>

#include "app/game/Game.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {
class PressTracker;
class ScrollView;
struct PressTrackerDef;
}  // namespace engine

namespace app {

struct Services;
class GameThumbnail;
class GameTitle;
class TailingStars;

class MainScrollMenu : public engine::Scene {
 public:
  static constexpr const char* kName = "scene.MainScrollMenu";
  static constexpr const char* kParentsScene = "scene.ParentsGuide";
  static constexpr float kPressTravel = 10;

  // Sizes before the iPad factor.
  static constexpr float kLeftColumn = 260, kTitleWidth = 361, kTitleHeight = 179;
  static constexpr float kTitleNewTagWidth = 150, kTitleNewTagHeight = 135;
  static constexpr float kFirstTitleTop = 100, kTitleGap = 40, kScrollBelowLastTitle = 35;
  static constexpr float kStripHeight = 210, kStripBelowTitleCentre = 3.7f;
  static constexpr float kFrameWidth = 388, kFrameHeight = 188, kThumbWidth = 375, kThumbHeight = 175;
  static constexpr float kFirstThumbLeft = 122, kThumbTop = 5, kThumbGap = 22, kCatcherExtra = 146;

  explicit MainScrollMenu(Services& services) : s_(services) {}
  void create(const engine::SceneOptions&) override;
  void show(engine::ScenePhase phase, const engine::SceneOptions&) override;
  void hide(engine::ScenePhase phase) override;
  void destroy() override;

  // A strip's touch catcher: behind the thumbnails, it takes presses on the strip's empty parts
  // so they can scroll the strip or the list, and never opens anything.
  class TouchCatcher : public engine::Rect {
   public:
    using engine::Rect::Rect;
    engine::ScrollView* scrollView = nullptr;
    bool isFocused = false;
    bool doIgnoreTouch = true;
  };

  struct Row {
    std::shared_ptr<GameTitle> title;
    std::shared_ptr<engine::ScrollView> strip;
    std::shared_ptr<TouchCatcher> catcher;
    std::vector<std::shared_ptr<GameThumbnail>> thumbnails;
  };
  const std::vector<Row>& rows() const { return rows_; }
  const std::shared_ptr<engine::ScrollView>& list() const { return list_; }
  const std::vector<std::shared_ptr<GameThumbnail>>& thumbnails() const { return thumbnails_; }
  const std::shared_ptr<TailingStars>& stars() const { return stars_; }
  float scale() const { return scale_; }

 private:
  void buildRow(const GamePtr& category, float& titleTop);
  // The press rule of a thumbnail or a catcher on `strip`.
  engine::PressTrackerDef pressRule(bool& isFocused, engine::ScrollView* strip);
  // The press handler of thumbnails (thumb set) and touch catchers.
  bool onPress(engine::DisplayObject& object, bool& isFocused, bool doIgnoreTouch,
               engine::PressTracker& press, GameThumbnail* thumb, const engine::TouchEvent& e);
  void startActivity(const GameThumbnail& thumb);
  void openSettings();

  Services& s_;
  float scale_ = 1;
  std::shared_ptr<TailingStars> stars_;
  std::shared_ptr<engine::ScrollView> list_;
  std::vector<Row> rows_;
  std::vector<std::shared_ptr<GameThumbnail>> thumbnails_;
  std::shared_ptr<engine::Group> gear_;
};

}  // namespace app
