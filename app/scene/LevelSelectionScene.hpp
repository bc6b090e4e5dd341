#pragma once
// What every level map shares: one pressable item per level, the press rule, the selection of a
// level, and the frame (the home button; the scene removes itself once hidden, so every visit
// builds the map anew). A map lays itself out and marks each item with addLevelItem.
//
// The press rule: a press on an item takes the touch's focus and shows the item's pressed look.
// On a map that scrolls (setScrollView), a finger more than kPressSlop units from where the press
// began, in x or in y, hands the touch to the scroll view; on a fixed map, a finger outside the
// item's bounds (edges count as inside) drops the press. Either way that press selects nothing.
// The end of a press that is still held (ended or cancelled) selects the item's level. Items
// consume every touch they receive. The slop rule is engine::PressTracker's.

#include <functional>
#include <memory>
#include <string>

#include "app/scene/FrameScene.hpp"
#include "app/utilities/AmplitudeUtil.hpp"

namespace engine {
class ScrollView;
}

namespace app {

struct Services;

class LevelSelectionScene : public FrameScene {
 public:
  static constexpr float kPressSlop = 8;
  static constexpr float kSelectedMusicVolume = 0.1f;
  static constexpr const char* kLevelSelectedEvent = "Game Level Selected";

  explicit LevelSelectionScene(Services& services) : FrameScene(services) {}

  struct LevelItem {
    int level = 1;
    std::function<void()> showEffect, hideEffect;  // the pressed look
    // Fixed maps: the object whose bounds are the item's (the item itself when null).
    std::shared_ptr<engine::DisplayObject> bounds;
  };
  // Makes `item` select `prms.level` by the press rule.
  void addLevelItem(const std::shared_ptr<engine::DisplayObject>& item, LevelItem prms);

  // In this order: the current activity's current level, its level scene, the analytics event,
  // the music at 0.1.
  void selectLevel(int level);

 protected:
  // On a scrolling map, long presses go to this view.
  void setScrollView(const std::shared_ptr<engine::ScrollView>& view) { handOverView_ = view; }
  // The home button on the view, above everything put there before it; it leaves for the menu.
  void addHomeButton() {
    FrameScene::addHomeButton([this] { goHome(); });
  }
  // What the map clears of the state it keeps for later visits before it leaves through home.
  virtual void clearKeptState() {}
  void logEvent(const std::string& eventType, const EventProperties& properties);

 private:
  void goHome();
  std::weak_ptr<engine::ScrollView> handOverView_;
};

}  // namespace app
