/*
 * Builds the picture of a cargo item and that of a spoken count, both groups that start at a
 * hundredth of their size and are grown by timed tasks. Steps are chained through done callbacks,
 * which run when the animation ends and may be empty. Sounds are optional: without a sound
 * controller the animations run in silence.
 */
#include "app/sceneWidgets/DeliveryItems/DeliveryObjects.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"

namespace app {

std::shared_ptr<DeliveryObjects> DeliveryObjects::init(const WidgetContext& context, DeliveryObjectsDef def) {
  return std::shared_ptr<DeliveryObjects>(new DeliveryObjects(context, std::move(def)));
}

DeliveryObjects::DeliveryObjects(const WidgetContext& context, DeliveryObjectsDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  xScale = yScale = 0.01f;
}

// Out-back easing carries the scale a little past 1.2 before it settles there. The pop sits in
// onStart so that it waits out the delay and sounds as the item appears.
void DeliveryObjects::spawnItem(engine::Ms delay, std::function<void()> done) {
  tasks().to(shared_from_this(), {.xScale = kRestScale,
                                  .yScale = kRestScale,
                                  .time = 300,
                                  .delay = delay,
                                  .easing = engine::easing::outBack,
                                  .onStart =
                                      [this](engine::DisplayObject&) {
                                        if (context_.sounds) context_.sounds->playSFX("pop_1");
                                      },
                                  .onComplete =
                                      [done = std::move(done)](engine::DisplayObject&) {
                                        if (done) done();
                                      }});
}

void DeliveryObjects::moveItemBack(float px, float py, std::function<void()> done) {
  tasks().to(shared_from_this(),
             {.x = px, .y = py, .time = 200, .onComplete = [done = std::move(done)](auto&) {
                if (done) done();
              }});
}

std::shared_ptr<NumberObject> NumberObject::init(const WidgetContext& context, int count) {
  return std::shared_ptr<NumberObject>(new NumberObject(context, count));
}

// Pictures lie one level above their count: count 1 reads level_2 and count 9 reads level_10.
std::string NumberObject::picturePath(int count) {
  return "assets/jigsaw_puzzles/123_jigsaw_puzzle_game/level_" + std::to_string(count + 1) +
         "/puzzle_complete.png";
}

NumberObject::NumberObject(const WidgetContext& context, int count)
    : WidgetGroup(context.runtime), context_(context), count_(count) {
  engine::make<engine::Image>(this, picturePath(count), 100.0f, 100.0f);
  isVisible = false;
  xScale = yScale = 0.01f;
}

void NumberObject::showCurrNumObj(std::function<void()> done) {
  // Clears what an earlier showing left running, so that its fade or hide timer cannot cut into
  // this one; the done of that showing is dropped with its timer.
  stopNumberAnim();
  isVisible = true;
  alpha = 1;
  xScale = yScale = 0.01f;
  auto self = shared_from_this();
  tasks().to(self, {.xScale = 1.5f, .yScale = 1.5f, .time = 1800});
  // 1200 ms of delay and 600 ms of fade end at 1800 ms, together with the growth and the hiding
  // timer; change these times together.
  tasks().to(self, {.alpha = 0, .time = 600, .delay = 1200});
  tasks().timer(600, [this] {
    if (context_.sounds) context_.sounds->playInstruction("number_" + std::to_string(count_));
  });
  tasks().timer(1800, [this, done = std::move(done)] {
    isVisible = false;
    if (done) done();
  });
}

}  // namespace app
