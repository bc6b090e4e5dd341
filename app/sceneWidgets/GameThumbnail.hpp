#pragma once
// An activity's thumbnail in a menu row: its picture in a frame, the coming-soon badge or the new
// tag from the catalogue's flags, a short bounce when pressed and, for three activities, a
// looping animation over the picture. The widget knows nothing of navigation: the menu sets the
// fields below and attaches the touch handling. Its origin is its centre.

#include <map>
#include <memory>
#include <string>

#include "app/game/ActivityRecord.hpp"
#include "app/sceneWidgets/ThumbAnimations/ThumbAnimation.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"

namespace engine {
class Image;
class ScrollView;
}  // namespace engine

namespace app {

struct WidgetContext;

struct ThumbnailRow {
  std::string iconPath;                          // iconPrms.path
  ThumbAnimationMaker thumbAnimation = nullptr;  // null: no animation
};

struct GameThumbnailDef {
  std::string id;  // the activity id
  bool isComingSoon = false;
  bool isNewGame = false;
  float frameWidth = 388, frameHeight = 188;  // units
  float thumbWidth = 375, thumbHeight = 175;  // the picture's, units
  int gameId = 0;                             // the `sort` of the row's category
  int levelId = 0;                            // the activity's position in the category's levels, from 1
  engine::ScrollView* scrollView = nullptr;   // the row's strip, which holds the thumbnail
};

class GameThumbnail : public WidgetGroup {
 public:
  static constexpr const char* kFrame = "assets/main_menu_ui/thumbnail_frame.png";
  static constexpr const char* kComingSoon = "assets/main_menu_ui/coming_soon.png";
  static constexpr const char* kNewTag = "assets/main_menu_ui/new_tag.png";
  static constexpr float kBounceScale = 1.04f;
  static constexpr engine::Ms kBounceHalfMs = 120, kBounceGapMs = 40;

  // One row per activity record: its picture and its animation.
  static const std::map<std::string, ThumbnailRow>& thumbnailTable();
  // The row of an activity; an id without a record gets the naming rule's picture
  // (thumbnailByRule) and no animation.
  static ThumbnailRow thumbnailRow(const std::string& activityId);

  static std::shared_ptr<GameThumbnail> init(const WidgetContext& context, GameThumbnailDef def);

  // The bounce; ignored while one runs, and after a stop until the next reset.
  void play();
  // Starts the animation, when the thumbnail has one.
  void playThumb();
  // Clears the bounce flag, restores scale 1 and resets the animation.
  void reset() override;
  // Stops the animation and cancels the running bounce, leaving the scale where it was.
  void stop() override;

  bool isTransInProcess() const { return isTransInProcess_; }
  const std::shared_ptr<ThumbAnimation>& animation() const { return animation_; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  const std::shared_ptr<engine::Image>& comingSoonBadge() const { return comingSoon_; }
  const std::shared_ptr<engine::Image>& newTag() const { return newTag_; }

  int gameId() const { return def_.gameId; }
  int levelId() const { return def_.levelId; }
  engine::ScrollView* scrollView() const { return def_.scrollView; }

  // The menu's press state.
  bool isFocused = false;  // while this thumbnail follows a press
  bool doIgnoreTouch = false;

 private:
  GameThumbnail(const WidgetContext& context, GameThumbnailDef def);
  GameThumbnailDef def_;
  std::shared_ptr<engine::Image> picture_, comingSoon_, newTag_;
  std::shared_ptr<ThumbAnimation> animation_;
  bool isTransInProcess_ = false;
};

}  // namespace app
