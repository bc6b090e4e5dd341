/*
 * Shows a basket's back picture, grows it in and fades it out. Both animations run on the whole
 * group and report through an optional callback.
 */
#include "app/sceneWidgets/SizeMatch/Basket.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app::SizeMatch {

// The shared owner must exist before either animation runs, as both call shared_from_this().
std::shared_ptr<Basket> Basket::init(const WidgetContext& context, BasketDef def) {
  return std::shared_ptr<Basket>(new Basket(context, std::move(def)));
}

Basket::Basket(const WidgetContext& context, BasketDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.path, def_.data.width, def_.data.height);
  picture_->setAnchor(0.5f, 1);
  xScale = yScale = 0.01f;
}

// Out-back easing passes the target scale briefly before settling on it.
void Basket::basketOnScreen(float scale, engine::Ms delay, std::function<void()> onDone) {
  tasks().to(shared_from_this(), {.xScale = scale,
                                  .yScale = scale,
                                  .time = 300,
                                  .delay = delay,
                                  .easing = engine::easing::outBack,
                                  .onComplete = [onDone = std::move(onDone)](auto&) {
                                    if (onDone) onDone();
                                  }});
}

// Only alpha changes: the basket stays in its parent, and the front picture, which lives in
// another layer, needs its own fade.
void Basket::removeBasket(engine::Ms delay, std::function<void()> onDone) {
  tasks().to(shared_from_this(),
             {.alpha = 0, .time = 200, .delay = delay, .onComplete = [onDone = std::move(onDone)](auto&) {
                if (onDone) onDone();
              }});
}

}  // namespace app::SizeMatch
