/*
 * Shows one draggable object and moves it: it grows in, wobbles while waiting, and glides back or
 * into its basket. The wobble is a loop of two-leg trips, held together by the wobbling_ flag and
 * the handle of the current leg. The other moves are single glides that report through an optional
 * callback.
 */
#include "app/sceneWidgets/SizeMatch/ObjectImage.hpp"

#include <algorithm>

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"

namespace app::SizeMatch {

std::shared_ptr<ObjectImage> ObjectImage::init(const WidgetContext& context, ObjectImageDef def) {
  return std::shared_ptr<ObjectImage>(new ObjectImage(context, std::move(def)));
}

// Only a reference to the utility is kept, so it must outlive this object.
ObjectImage::ObjectImage(const WidgetContext& context, ObjectImageDef def)
    : WidgetGroup(context.runtime), utility_(context.utility) {
  picture_ = engine::make<engine::Image>(this, def.data.path, def.data.width, def.data.height);
  xScale = yScale = 0.01f;
}

void ObjectImage::objectImgOnScreen(float scale, engine::Ms delay, std::function<void()> onDone) {
  tasks().to(shared_from_this(), {.xScale = scale,
                                  .yScale = scale,
                                  .time = 500,
                                  .delay = delay,
                                  .easing = engine::easing::outElastic,
                                  .onComplete = [onDone = std::move(onDone)](auto&) {
                                    if (onDone) onDone();
                                  }});
}

void ObjectImage::animateObject() {
  // Without this an earlier loop would go on beside the new one, and wobble_ could cancel just one
  // of them.
  stopObjAnimation();
  wobbling_ = true;
  wobbleFrom(x, y);
}

// The centre is handed from trip to trip instead of being read from x and y, so the random steps
// do not add up to a drift.
void ObjectImage::wobbleFrom(float cx, float cy) {
  if (!wobbling_) return;
  const float tx = cx + static_cast<float>(utility_.randomInt(-25, 25));
  const float ty = cy + static_cast<float>(utility_.randomInt(-25, 25));
  // An offset of (6, 8) is 10 units away, which takes 500 ms out and 500 ms back.
  const double d = Utility::getDistance(cx, cy, tx, ty);
  // The same point again glides for one frame rather than none, so the wobble never spins.
  const auto time =
      std::max<engine::Ms>(34, static_cast<engine::Ms>(Utility::getTimeToCoverDistance(d) * 30));
  // Each leg replaces the handle, so a stop reaches the one under way.
  wobble_ = tasks().to(
      shared_from_this(),
      {.x = tx, .y = ty, .time = time, .onComplete = [this, cx, cy, time](auto&) {
         if (!wobbling_) return;
         wobble_ = tasks().to(
             shared_from_this(),
             {.x = cx, .y = cy, .time = time, .onComplete = [this, cx, cy](auto&) { wobbleFrom(cx, cy); }});
       }});
}

// Leaves the object where the wobble had taken it, not at the centre.
void ObjectImage::stopObjAnimation() {
  wobbling_ = false;
  if (wobble_) wobble_->cancel();
  wobble_.reset();
}

// The wobble has to be stopped first, as both drive x and y.
void ObjectImage::moveObjectBack(float px, float py, std::function<void()> onDone) {
  tasks().to(shared_from_this(),
             {.x = px, .y = py, .time = 300, .onComplete = [onDone = std::move(onDone)](auto&) {
                if (onDone) onDone();
              }});
}

void ObjectImage::objectInBasket(float px, float py, std::function<void()> onDone) {
  tasks().to(shared_from_this(),
             {.x = px, .y = py, .time = 400, .onComplete = [this, px, py, onDone = std::move(onDone)](auto&) {
                // Fires on arrival, at 400 ms; the sinking and hiding take another 600 ms.
                if (onDone) onDone();
                tasks().to(shared_from_this(),
                           {.x = px, .y = py + 110, .time = 600, .onComplete = [this](auto&) {
                              makeImageInvisible();
                            }});
              }});
}

void ObjectImage::stop() {
  // Clears the flag first, so no callback can begin another leg.
  stopObjAnimation();
  WidgetGroup::stop();
}

}  // namespace app::SizeMatch
