/*
 * Builds a menu thumbnail from an activity's record and runs its press bounce and optional looping
 * animation. The constructor looks the activity up in a table made from the activity records, then
 * stacks frame, picture, animation and badges. play and playThumb work independently: the bounce
 * scales the whole widget under the isTransInProcess_ flag, while the animation is a child that
 * may be null, so its users check it first.
 */
#include "app/sceneWidgets/GameThumbnail.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "engine/display/Image.hpp"

namespace app {

const std::map<std::string, ThumbnailRow>& GameThumbnail::thumbnailTable() {
  // Built once, on the first call; if two records share an id, the later one wins.
  static const std::map<std::string, ThumbnailRow> table = [] {
    std::map<std::string, ThumbnailRow> t;
    for (const ActivityRecord& r : activityRecords()) t[r.id] = {r.thumbnail, r.thumbAnimation};
    return t;
  }();
  return table;
}

ThumbnailRow GameThumbnail::thumbnailRow(const std::string& activityId) {
  auto it = thumbnailTable().find(activityId);
  return it != thumbnailTable().end() ? it->second : ThumbnailRow{thumbnailByRule(activityId)};
}

std::shared_ptr<GameThumbnail> GameThumbnail::init(const WidgetContext& context, GameThumbnailDef def) {
  return std::shared_ptr<GameThumbnail>(new GameThumbnail(context, std::move(def)));
}

GameThumbnail::GameThumbnail(const WidgetContext& context, GameThumbnailDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  const GameThumbnailDef& o = def_;
  const Device& device = context.device;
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

  if (row.thumbAnimation)
    animation_ = row.thumbAnimation(context, ThumbAnimationDef{o.thumbWidth, o.thumbHeight});
  if (animation_) insert(animation_);

  // The origin is the centre, so a 388 by 188 frame has its top-left corner at (-194, -94), and
  // the coming-soon badge hangs from (-194, -64).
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
  // Coming soon takes precedence: with both flags set, the new tag stays hidden.
  newTag_->isVisible = !o.isComingSoon && o.isNewGame;
}

void GameThumbnail::play() {
  if (isTransInProcess_) return;
  isTransInProcess_ = true;
  // The bounce is the thumbnail's own work: stop or its removal ends it.
  engine::TransitionParams up;
  up.xScale = up.yScale = kBounceScale;
  up.time = kBounceHalfMs;
  // The way down is chained to the end of the way up. A full bounce lasts 120 + 40 + 120 = 280 ms,
  // and the flag clears only at its very end.
  up.onComplete = [this](engine::DisplayObject&) {
    engine::TransitionParams down;
    down.xScale = down.yScale = 1;
    down.time = kBounceHalfMs;
    down.delay = kBounceGapMs;
    down.onComplete = [this](engine::DisplayObject&) { isTransInProcess_ = false; };
    tasks().to(shared_from_this(), std::move(down));
  };
  tasks().to(shared_from_this(), std::move(up));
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
}

}  // namespace app
