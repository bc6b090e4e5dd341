/*
 * Animates a waste item's entrance, its sinking into a bin and its flight back after a wrong drop.
 * Each movement is a chain of transitions on the widget's own tasks, and the caller's callback
 * runs at the end of the last one. Cancelling those tasks therefore halts whichever movement is
 * under way.
 */
#include "app/sceneWidgets/GreenGuardians/Garbage.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app::greenguardians {

using namespace engine::easing;

std::shared_ptr<Garbage> Garbage::init(const WidgetContext& context, GarbageDef def) {
  return std::shared_ptr<Garbage>(new Garbage(context, std::move(def)));
}

Garbage::Garbage(const WidgetContext& context, GarbageDef def)
    : WidgetGroup(context.runtime), geometry_(context.geometry), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
}

void Garbage::moveGarbageImg(engine::Ms delay, float innerX, std::function<void()> done) {
  auto self = shared_from_this();
  // Two transitions run side by side. continuousLoop brings y back to its starting value, so only
  // x ends somewhere new, and the x transition alone carries the chain on to the squash.
  tasks().to(self, {.y = kHopTop, .time = 300, .delay = delay, .easing = continuousLoop});
  tasks().to(
      self,
      {.x = innerX, .time = 300, .delay = delay, .onComplete = [this, self, done](auto&) {
         tasks().to(
             self,
             {.yScale = 0.9f, .time = 150, .easing = inOutSine, .onComplete = [this, self, done](auto&) {
                tasks().to(self, {.yScale = 1, .time = 150, .easing = inOutSine, .onComplete = [done](auto&) {
                                    if (done) done();
                                  }});
              }});
       }});
}

void Garbage::moveGarbageIntoBasket(float basketY, std::function<void()> done) {
  auto self = shared_from_this();
  // A 150-high item rises to y = -37.5. With the initial wait, the whole sinking takes 150 + 450 +
  // 400 = 1000 ms.
  tasks().to(self, {.y = -0.25f * def_.data.height,
                    .time = 450,
                    .delay = 150,
                    .easing = inOutSine,
                    .onComplete = [this, self, basketY, done](auto&) {
                      tasks().to(
                          self,
                          {.y = basketY + 75, .time = 400, .easing = inOutSine, .onComplete = [done](auto&) {
                             if (done) done();
                           }});
                    }});
}

void Garbage::moveGarbageBack(float toX, float toY, std::function<void()> done) {
  tasks().to(shared_from_this(),
             {.x = toX, .y = toY, .time = 200, .easing = linear, .onComplete = [done](auto&) {
                if (done) done();
              }});
}

void Garbage::setCurrentPosition(float screenX, float screenY) {
  // Screen points count from a corner and the item's from the centre: if _w is 500, a screen x of
  // 600 becomes 100.
  x = screenX - geometry_._w;
  y = screenY - geometry_._h;
}

}  // namespace app::greenguardians
