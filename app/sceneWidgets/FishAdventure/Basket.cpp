/*
 * Shows a basket picture that grows in and later fades out, through transitions on the group
 * itself. It starts almost invisible at scale 0.01, so moveBasketOnScreen has to run before it can
 * be seen at full size. Both transitions use shared_from_this, so they need a basket already held
 * by a shared_ptr, as init returns.
 */
#include "app/sceneWidgets/FishAdventure/Basket.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

std::shared_ptr<Basket> Basket::init(const WidgetContext& context, BasketDef def) {
  return std::shared_ptr<Basket>(new Basket(context, std::move(def)));
}

Basket::Basket(const WidgetContext& context, BasketDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  // The picture stands on the group's origin, so the group scales about the bottom middle.
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  picture_->setAnchor(0.5f, 1);
  xScale = yScale = 0.01f;
}

void Basket::moveBasketOnScreen(engine::Ms delay, std::function<void()> done) {
  tasks().to(shared_from_this(), {.xScale = 1,
                                  .yScale = 1,
                                  .time = 500,
                                  .delay = delay,
                                  .easing = engine::easing::inOutElastic,
                                  .onComplete = [done = std::move(done)](auto&) {
                                    if (done) done();
                                  }});
}

// Only alpha changes: the basket stays in its parent, and any detaching is left to the caller.
void Basket::removeBasket(std::function<void()> done) {
  tasks().to(shared_from_this(), {.alpha = 0, .time = 200, .onComplete = [done = std::move(done)](auto&) {
                                    if (done) done();
                                  }});
}

}  // namespace app
