/*
 * Moves a fish by transitions on its own group: growing in, swimming, sinking into a basket or
 * returning. Swimming is a chain in which each finished leg starts the next, and swim_ holds the
 * current leg so that it can be cancelled. The other moves are not kept in swim_ and do not stop
 * the swimming, so a caller must call stopCFishAnimation before starting one.
 */
#include "app/sceneWidgets/FishAdventure/Fish.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

std::shared_ptr<Fish> Fish::init(const WidgetContext& context, FishDef def) {
  return std::shared_ptr<Fish>(new Fish(context, std::move(def)));
}

Fish::Fish(const WidgetContext& context, FishDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  xScale = 0.01f;
  yScale = 0.01f;
}

void Fish::getFishOnScreen(engine::Ms delay, std::function<void()> done) {
  tasks().to(shared_from_this(), {.xScale = 1,
                                  .yScale = 1,
                                  .time = 1000,
                                  .delay = delay,
                                  .easing = engine::easing::inOutElastic,
                                  .onComplete = [done = std::move(done)](engine::DisplayObject&) {
                                    if (done) done();
                                  }});
}

void Fish::animateFish() {
  // Cancels a leg still under way, so a repeated call never leaves two chains running.
  stopCFishAnimation();
  Utility& u = context_.utility;
  const float tx = static_cast<float>(u.randomInt(-400, 400));
  const float ty = static_cast<float>(u.randomInt(-250, 0));
  const double d = Utility::getDistance(x, y, tx, ty);
  const auto time = static_cast<engine::Ms>(Utility::getTimeToCoverDistance(d) * 4);
  // The picture faces right, so a leg from x 100 to -50 mirrors it with xScale -1. An equal x also
  // mirrors it.
  xScale = tx > x ? 1.0f : -1.0f;
  yScale = 1;
  swim_ = tasks().to(shared_from_this(), {.x = tx,
                                          .y = ty,
                                          .time = std::max<engine::Ms>(time, 1),
                                          .onComplete = [this](engine::DisplayObject&) { animateFish(); }});
}

void Fish::stopCFishAnimation() {
  if (swim_) swim_->cancel();
  swim_.reset();
}

// Runs two moves in sequence, the second started by the end of the first. With by at 200 the fish
// goes to y 30, calls sinking, then drops to y 125 and is hidden.
void Fish::moveFishInBasket(float bx, float by, std::function<void()> sinking) {
  tasks().to(shared_from_this(),
             {.x = bx,
              .y = by - 170,
              .time = 500,
              .onComplete = [this, bx, by, sinking = std::move(sinking)](engine::DisplayObject&) {
                if (sinking) sinking();
                tasks().to(shared_from_this(),
                           {.x = bx, .y = by - 75, .time = 900, .onComplete = [this](engine::DisplayObject&) {
                              makeFishInvisible();
                            }});
              }});
}

void Fish::sendFishBackPosition(float px, float py, std::function<void()> done) {
  tasks().to(shared_from_this(),
             {.x = px, .y = py, .time = 200, .onComplete = [done = std::move(done)](auto&) {
                if (done) done();
              }});
}

}  // namespace app
