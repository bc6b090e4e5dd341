/*
 * Runs six toys along a belt, each on its own endless chain of ride, return and pause. start
 * staggers the first trips with timers, and from then on trip schedules its own successor for the
 * same toy. Transitions and timers go through the same task list, so a single cancelAll in reset
 * or stop ends every chain.
 */
#include "app/sceneWidgets/ThumbAnimations/PairPuzzleThumbAnim.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "engine/display/Image.hpp"

namespace app {

const std::array<const char*, 6>& PairPuzzleThumbAnim::objectPictures() {
  static const std::array<const char*, 6> pictures = {
      "assets/main_menu_ui/pair_puzzle_thumb/objects/abacus.png",
      "assets/main_menu_ui/pair_puzzle_thumb/objects/ball.png",
      "assets/main_menu_ui/pair_puzzle_thumb/objects/bear.png",
      "assets/main_menu_ui/pair_puzzle_thumb/objects/train.png",
      "assets/main_menu_ui/pair_puzzle_thumb/objects/castle.png",
      "assets/main_menu_ui/pair_puzzle_thumb/objects/piano.png",
  };
  return pictures;
}

std::shared_ptr<PairPuzzleThumbAnim> PairPuzzleThumbAnim::init(const WidgetContext& context,
                                                               const ThumbAnimationDef& def) {
  return std::shared_ptr<PairPuzzleThumbAnim>(new PairPuzzleThumbAnim(context, def));
}

// The thumbnail size passed in is ignored, because the pieces have fixed sizes and places.
PairPuzzleThumbAnim::PairPuzzleThumbAnim(const WidgetContext& context, const ThumbAnimationDef&)
    : ThumbAnimation(context.runtime) {
  id = "pair_puzzle_animation";
  auto belt =
      engine::make<engine::Image>(this, "assets/main_menu_ui/pair_puzzle_thumb/conveyor_belt.png", 360, 50);
  belt->setPosition(0, 64.5f);
  for (size_t i = 0; i < objects_.size(); ++i) {
    objects_[i] = engine::make<engine::Image>(this, objectPictures()[i], 40, 40);
    objects_[i]->setPosition(kStartX, kObjectY);
  }
  // Above the belt and the toys: a toy at its start point is hidden inside the machine.
  auto machine =
      engine::make<engine::Image>(this, "assets/main_menu_ui/pair_puzzle_thumb/mechine.png", 60, 115);
  machine->setPosition(-150, 32);
  // Adjusts the whole group, so belt, toys and machine stay aligned and trips keep the same local
  // coordinates.
  if (context.device.is_iPad) {
    y += 5;
    xScale = yScale = 0.7f;
  }
}

void PairPuzzleThumbAnim::trip(size_t i) {
  auto& obj = objects_[i];
  // The previous trip ended with the toy faded out, so it must be made opaque again before it
  // leaves.
  obj->alpha = 1;
  engine::TransitionParams fade;
  fade.alpha = 0;
  fade.time = kFadeMs;
  // Fade and ride run side by side and end together: 4000 + 700 = 4700 ms.
  fade.delay = kFadeDelayMs;
  tasks().to(obj, std::move(fade));
  engine::TransitionParams ride;
  ride.x = kEndX;
  ride.time = kRideMs;
  ride.easing = engine::easing::linear;
  ride.onComplete = [this, i](engine::DisplayObject& o) {
    o.x = kStartX;
    tasks().timer(kStaggerMs, [this, i] { trip(i); });
  };
  tasks().to(obj, std::move(ride));
}

void PairPuzzleThumbAnim::start() {
  for (size_t i = 0; i < objects_.size(); ++i) {
    // First trips begin at 0, 900, up to 4500 ms. Toy 0 sets off again at about 4700 + 900 = 5600
    // ms, after the last toy has left.
    if (i == 0)
      trip(0);
    else
      tasks().timer(kStaggerMs * static_cast<engine::Ms>(i), [this, i] { trip(i); });
  }
}

void PairPuzzleThumbAnim::reset() {
  tasks().cancelAll();
  // Alpha needs no restoring here, since trip sets it to 1.
  for (auto& o : objects_) o->x = kStartX;
}

void PairPuzzleThumbAnim::stop() {
  tasks().cancelAll();
}

}  // namespace app
