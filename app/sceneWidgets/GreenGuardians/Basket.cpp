/*
 * Draws a bin as a bucket and sign inside a body group, and animates its drop, pulse, smoke puff
 * and removal. The extra group lets the reference point move to the base while the picture stays
 * put, so later scaling works about the base. Movements and timers share the widget's tasks, and
 * each step of a sequence starts the next from its completion. The puff has its own sprite and
 * timer handle, so it can be ended separately.
 */
#include "app/sceneWidgets/GreenGuardians/Basket.hpp"

#include <algorithm>

#include "app/sceneWidgets/Smoke.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Handles.hpp"

namespace app::greenguardians {

using namespace engine::easing;

std::shared_ptr<Basket> Basket::init(const WidgetContext& context, BasketDef def) {
  return std::shared_ptr<Basket>(new Basket(context, std::move(def)));
}

Basket::Basket(const WidgetContext& context, BasketDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  body_ = engine::make<engine::Group>(this);
  bucket_ = engine::make<engine::Image>(body_.get(), def_.data.path, def_.data.width, def_.data.height);
  bucket_->id = "bucket_" + def_.tag;
  sign_ =
      engine::make<engine::Image>(body_.get(), def_.tagImage.path, def_.tagImage.width, def_.tagImage.height);
  sign_->id = "sign_" + def_.tag;
  sign_->y = kSignBelowCentre;
  alpha = 0;
}

float Basket::boxTop() const {
  // The sign may reach beyond the bucket: with a 221-high bucket and a 180-high sign, the top is
  // min(-110.5, -60) = -110.5 and the bottom is max(110.5, 120) = 120.
  return std::min(-def_.data.height / 2, kSignBelowCentre - def_.tagImage.height / 2);
}

float Basket::boxBottom() const {
  return std::max(def_.data.height / 2, kSignBelowCentre + def_.tagImage.height / 2);
}

void Basket::anchorAtBase() {
  // A second call would shift the body again. moveBasketImg calls this even when its caller
  // already has.
  if (atBase_) return;
  atBase_ = true;
  // The body's centre stays where it is on screen: the bin's own point moves down to the base.
  const float down = boxBottom();
  body_->y = body_->y - down;
  // The body's y is in the bin's own units but the bin's y is in its parent's, so the shift is
  // multiplied by the bin's scale.
  y = y + down * yScale;
}

void Basket::moveBasketImg(engine::Ms delay, float baseY, std::function<void()> done) {
  alpha = 1;
  anchorAtBase();
  auto self = std::static_pointer_cast<Basket>(shared_from_this());
  tasks().to(
      self,
      {.y = baseY, .time = 150, .delay = delay, .easing = inSine, .onComplete = [this, self, done](auto&) {
         tasks().to(self,
                    {.yScale = 0.9f, .time = 125, .easing = outSine, .onComplete = [this, self, done](auto&) {
                       tasks().to(self,
                                  {.yScale = 1, .time = 125, .easing = outSine, .onComplete = [done](auto&) {
                                     if (done) done();
                                   }});
                     }});
       }});
}

void Basket::removeBasketsFromScreen(engine::Ms delay, std::function<void()> done) {
  tasks().timer(delay, [this, done] {
    smokeAnimOnRightAnswer(0);
    // The puff lives 600 ms, so the bin turns invisible halfway through it.
    tasks().timer(300, [this, done] {
      alpha = 0;
      if (done) done();
    });
  });
}

void Basket::smokeAnimOnRightAnswer(engine::Ms delay) {
  // Ends an earlier puff first, so at most one sprite and one timer exist.
  pauseSmokeAnimation();
  if (!context_.engine) return;
  smoke_ = Smoke::makeSprite(body_.get(), runtime(), context_.engine->files());
  if (!smoke_) return;
  smoke_->xScale = smoke_->yScale = kSmokeScale;
  smoke_->play();
  smokeTimer_ = tasks().timer(kSmokeLife + delay, [this] {
    // This timer is already firing, so its handle is dropped before pauseSmokeAnimation would
    // cancel it.
    smokeTimer_.reset();
    pauseSmokeAnimation();
  });
}

void Basket::pauseSmokeAnimation() {
  engine::cancelAndReset(smokeTimer_);
  if (!smoke_) return;
  smoke_->alpha = 0;
  smoke_->pause();
  smoke_->removeSelf();
  smoke_.reset();
}

void Basket::animateLikePulseBasket() {
  auto self = shared_from_this();
  tasks().to(
      self,
      {.xScale = 1.15f, .yScale = 1.05f, .time = 300, .easing = outInSine, .onComplete = [this, self](auto&) {
         tasks().to(self, {.xScale = 1, .yScale = 1, .time = 300, .easing = outInSine});
       }});
}

void Basket::scaleUpBasket() {
  // The scale is assigned, not multiplied, so repeated calls during a drag do not add up.
  xScale = yScale = 1.1f;
}

void Basket::scaleDownBasket() {
  xScale = yScale = 1;
}

void Basket::stopGarbageTrans() {
  tasks().cancelAll();
}

void Basket::stop() {
  stopGarbageTrans();
  // cancelAll has also cancelled the puff's removal timer, so the puff has to be taken away here.
  pauseSmokeAnimation();
}

}  // namespace app::greenguardians
