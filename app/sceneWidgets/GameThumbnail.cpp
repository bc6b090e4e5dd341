#include "app/sceneWidgets/GameThumbnail.hpp"

#include "app/game/NavigationParameters.hpp"
#include "app/sceneWidgets/ThumbAnimations/AiDoodleAnimation.hpp"
#include "app/sceneWidgets/ThumbAnimations/PairPuzzleThumbAnim.hpp"
#include "app/sceneWidgets/ThumbAnimations/StoryBotThumbAnim.hpp"
#include "app/utilities/device.hpp"
#include "engine/display/Image.hpp"

namespace app {

std::string GameThumbnail::picturePathByRule(const std::string& activityId) {
  static const std::string suffix = "_game";
  std::string name = activityId;
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return "assets/main_menu_ui/" + name + ".png";
}

const std::map<std::string, ThumbnailRow>& GameThumbnail::thumbnailTable() {
  static const std::map<std::string, ThumbnailRow> table = [] {
    std::map<std::string, ThumbnailRow> t;
    for (const auto& id : NavigationParameters::levelSceneIds()) t[id] = {picturePathByRule(id)};
    const std::pair<const char*, const char*> exceptions[] = {
        {"size_matching_game", "assets/main_menu_ui/match_the_size.png"},
        {"fun_puzzle_game", "assets/main_menu_ui/puzzle_thumbnail.png"},
        {"pair_puzzle_game", "assets/main_menu_ui/pair_puzzle_thumb/backgroud.png"},
        {"kitchen_game", "assets/main_menu_ui/kitchen_game_thumb.png"},
        {"car_wash_game", "assets/main_menu_ui/cargo_delivery.png"},
        {"colour_matchup_game", "assets/main_menu_ui/color_match.png"},
        {"colour_drawing_game", "assets/main_menu_ui/color_drawing.png"},
        {"colour_train_adventure", "assets/main_menu_ui/color_train.png"},
        {"colour_fish_matching_game", "assets/main_menu_ui/color_fish.png"},
        {"ai_doodle", "assets/main_menu_ui/ai_doodle_thumb.png"},
        {"object_matching", "assets/main_menu_ui/obj_match.png"},
    };
    for (const auto& [id, path] : exceptions) t[id].iconPath = path;
    t["pair_puzzle_game"].thumbAnimation = ThumbAnimationKind::PairPuzzle;
    t["ai_story_bot"].thumbAnimation = ThumbAnimationKind::StoryBot;
    t["ai_doodle"].thumbAnimation = ThumbAnimationKind::AiDoodle;
    return t;
  }();
  return table;
}

ThumbnailRow GameThumbnail::thumbnailRow(const std::string& activityId) {
  auto it = thumbnailTable().find(activityId);
  return it != thumbnailTable().end() ? it->second : ThumbnailRow{picturePathByRule(activityId)};
}

std::shared_ptr<GameThumbnail> GameThumbnail::init(engine::Runtime& rt, Utility& utility,
                                                   const Device& device, const Options& options) {
  return std::make_shared<GameThumbnail>(rt, utility, device, options);
}

GameThumbnail::GameThumbnail(engine::Runtime& rt, Utility& utility, const Device& device, const Options& o)
    : WidgetGroup(rt) {
  id = o.id;
  const ThumbnailRow row = thumbnailRow(o.id);
  engine::make<engine::Image>(this, kFrame, o.frameWidth, o.frameHeight)->id = "thumbnail_frame";
  // One unit larger than asked, so no seam shows between picture and frame.
  picture_ = engine::make<engine::Image>(this, row.iconPath, o.thumbWidth + 1, o.thumbHeight + 1);
  picture_->id = "thumbnail_picture";
  if (device.is_iPad)
    picture_->setPosition(-1, 1.6f);
  else
    picture_->setPosition(-1.2f, 2);

  ThumbAnimationOptions ao{o.thumbWidth, o.thumbHeight, device.is_iPad};
  switch (row.thumbAnimation) {
    case ThumbAnimationKind::AiDoodle:
      animation_ = AiDoodleAnimation::init(rt, ao);
      break;
    case ThumbAnimationKind::PairPuzzle:
      animation_ = PairPuzzleThumbAnim::init(rt, ao);
      break;
    case ThumbAnimationKind::StoryBot:
      animation_ = StoryBotThumbAnim::init(rt, utility, ao);
      break;
    case ThumbAnimationKind::None:
      break;
  }
  if (animation_) insert(animation_);

  const float left = -o.frameWidth / 2, top = -o.frameHeight / 2;
  comingSoon_ = engine::make<engine::Image>(this, kComingSoon, 116, 39);
  comingSoon_->id = "coming_soon";
  comingSoon_->setAnchor(0, 0);
  comingSoon_->setPosition(left, top + 30);
  newTag_ = engine::make<engine::Image>(this, kNewTag, 81, 81);
  newTag_->id = "new_tag";
  newTag_->setAnchor(0, 0);
  newTag_->setPosition(left, top + (device.is_iPad ? 2.2f : 3.2f));
  comingSoon_->isVisible = o.isComingSoon;
  newTag_->isVisible = !o.isComingSoon && o.isNewGame;
}

void GameThumbnail::play() {
  if (isTransInProcess_) return;
  isTransInProcess_ = true;
  // The bounce's handle is the only one kept, and dropped once done: a handle holds its target.
  engine::TransitionParams up;
  up.xScale = up.yScale = kBounceScale;
  up.time = kBounceHalfMs;
  up.onComplete = [this](engine::DisplayObject&) {
    engine::TransitionParams down;
    down.xScale = down.yScale = 1;
    down.time = kBounceHalfMs;
    down.delay = kBounceGapMs;
    down.onComplete = [this](engine::DisplayObject&) {
      isTransInProcess_ = false;
      trans_.reset();
    };
    trans_ = tasks().to(shared_from_this(), std::move(down));
  };
  trans_ = tasks().to(shared_from_this(), std::move(up));
}

void GameThumbnail::playThumb() {
  if (animation_) animation_->start();
}

void GameThumbnail::reset() {
  isTransInProcess_ = false;
  xScale = yScale = 1;
  if (animation_) animation_->reset();
}

void GameThumbnail::stop() {
  if (animation_) animation_->stop();
  WidgetGroup::stop();
  trans_.reset();
}

}  // namespace app
