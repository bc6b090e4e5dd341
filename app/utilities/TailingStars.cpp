/*
 * Bursts small stars from a touch point and clears them away when they have flown. play decides
 * from the touch's phase and travel whether a burst is due; burst makes the stars and starts one
 * transition for each. Each completion counts its burst down, and the last one calls end, which
 * removes the stars. The list of bursts owns them, and stop empties it early.
 */
#include "app/utilities/TailingStars.hpp"

#include <cmath>
#include <numbers>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/display/Image.hpp"

namespace app {

std::shared_ptr<TailingStars> TailingStars::init(const WidgetContext& context) {
  std::shared_ptr<TailingStars> trail(new TailingStars(context.runtime, context.utility));
  context.stage.insert(trail);
  return trail;
}

TailingStars::TailingStars(engine::Runtime& rt, Utility& utility) : WidgetGroup(rt), utility_(utility) {
  id = "tailing_stars";
  for (int i = 1; i <= 6; ++i)
    pictures_.push_back("assets/congratulations/touch_screen_stars/star_" + std::to_string(i) + ".png");
}

void TailingStars::play(const Touch& e) {
  switch (e.phase) {
    case engine::TouchEvent::Began:
      burst(e.x, e.y, kPressStars, 35, 50);
      last_ = {e.x, e.y};
      break;
    case engine::TouchEvent::Moved:
      // Travel is measured from the last burst, not the last event, so slow moves add up. After a
      // burst at (100, 100), a move to (120, 100) does nothing and the next to (136, 100) bursts,
      // being 36 away.
      if (std::hypot(e.x - last_.x, e.y - last_.y) > kMinTravelBetweenBursts) {
        burst(e.x, e.y, kMoveStars, 25, 40);
        last_ = {e.x, e.y};
      }
      break;
    case engine::TouchEvent::Ended:
      last_ = {0, 0};
      break;
    case engine::TouchEvent::Cancelled:
      break;
  }
}

void TailingStars::burst(float x, float y, int count, int minDistance, int maxDistance) {
  if (removed()) return;
  // Taking the first pictures of a shuffled list makes the stars of a burst differ. The count must
  // not exceed the six pictures.
  utility_.shuffleTable(pictures_);
  const float distance = static_cast<float>(utility_.randomInt(minDistance, maxDistance));
  auto b = std::make_shared<Burst>();
  // The callbacks hold the burst weakly, so they do not keep it alive, and one that comes after it
  // is gone does nothing.
  std::weak_ptr<Burst> weak = b;
  for (int i = 0; i < count; ++i) {
    auto star = engine::make<engine::Image>(this, pictures_[static_cast<size_t>(i)], kStarSize, kStarSize);
    star->setPosition(x, y);
    star->rotation = static_cast<float>(utility_.randomInt(1, 90));
    // Hidden until its own delay is over, so that waiting stars do not sit piled up at the touch
    // point.
    star->isVisible = false;
    b->stars.push_back(star);

    const double angle = utility_.randomFraction() * 2 * std::numbers::pi;
    engine::TransitionParams p;
    // A random fraction of 0.25 gives a quarter turn: with distance 40 from (100, 100) the star
    // ends at about (100, 140).
    p.x = x + distance * static_cast<float>(std::cos(angle));
    p.y = y + distance * static_cast<float>(std::sin(angle));
    p.xScale = p.yScale = 0.01f;
    p.time = kFlightMs;
    // The fifth star of a press waits 4 * 30 = 120 ms, so the whole burst lasts about 720 ms.
    p.delay = kStaggerMs * i;
    p.onStart = [](engine::DisplayObject& o) { o.isVisible = true; };
    p.onComplete = [this, weak](engine::DisplayObject& o) {
      o.isVisible = false;
      auto burst = weak.lock();
      if (burst && --burst->flying == 0) end(burst);
    };
    ++b->flying;
    tasks().to(star, std::move(p));
  }
  bursts_.push_back(b);
}

void TailingStars::end(const std::shared_ptr<Burst>& b) {
  for (auto& s : b->stars) s->removeSelf();
  bursts_.remove(b);
}

void TailingStars::stop() {
  // The list is emptied before the transitions are cancelled, so a callback that reaches end
  // during the cancelling cannot alter the list walked below.
  auto bursts = std::move(bursts_);
  bursts_.clear();
  WidgetGroup::stop();
  for (auto& b : bursts)
    for (auto& s : b->stars) s->removeSelf();
}

}  // namespace app
