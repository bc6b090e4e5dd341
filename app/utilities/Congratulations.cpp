/*
 * Plays a timed celebration and then hands control back. start dims the screen and arms one timer;
 * that timer leads to showEffect, which draws one of three effects and arms two more, for the
 * cheer and for finish. The natural end and an early stop both go through invalidate, which does
 * the teardown once. ended_ is the latch they share: once it is set, start, showEffect and
 * invalidate return at once and finish skips the continuation.
 */
#include "app/utilities/Congratulations.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/Confetti.hpp"
#include "app/utilities/Fruit.hpp"
#include "app/utilities/GiftBox.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/Console.hpp"

namespace app {

Congratulations::Congratulations(const WidgetContext& context, CongratulationsDef def)
    : WidgetGroup(context.runtime), ctx_(context), def_(std::move(def)) {
  id = kId;
}

std::shared_ptr<Congratulations> Congratulations::init(const WidgetContext& context, CongratulationsDef def) {
  return std::shared_ptr<Congratulations>(new Congratulations(context, std::move(def)));
}

Congratulations::~Congratulations() {
  invalidate();
}

void Congratulations::start() {
  if (started_ || ended_) return;
  started_ = true;
  // Several items can be popped at once, so multitouch is on while it runs.
  ctx_.touch.setMultitouch(true);
  const Geometry& geo = ctx_.geometry;
  overlay_ = std::make_shared<engine::Rect>(geo._W + 100, geo._H);
  overlay_->id = "celebration_overlay";
  overlay_->setPosition(geo._w, geo._h);
  overlay_->setFillColor({0, 0, 0, 0.4f});
  overlay_->addTouchListener([](const engine::TouchEvent&) { return true; });
  overlay_->addTapListener([](const engine::TapEvent&) { return true; });
  insert(0, overlay_);
  // The timers are the celebration's own: they end with it.
  tasks().timer(kStartDelayMs, [this] { showEffect(); });
}

void Congratulations::showEffect() {
  if (ended_) return;
  // Both bounds can be drawn, so default stands for 3.
  switch (ctx_.utility.randomInt(1, 3)) {
    case 1: {
      auto e = GiftBox::init(ctx_);
      insert(e);
      e->loadingGifts();
      effect_ = std::move(e);
      kind_ = Kind::GiftBoxes;
      break;
    }
    case 2: {
      auto e = Fruit::init(ctx_);
      insert(e);
      e->loadingFruits();
      effect_ = std::move(e);
      kind_ = Kind::Fruits;
      break;
    }
    default: {
      auto e = Confetti::init(ctx_);
      insert(e);
      e->loadingConfetti();
      effect_ = std::move(e);
      kind_ = Kind::Confetti;
      break;
    }
  }
  // Both delays count from here, not from start: with the 400 ms before the effect, the cheer
  // comes at 900 ms and the end at 7400 ms.
  tasks().timer(kFinishDelayMs, [this] { finish(); });
  tasks().timer(kCheerDelayMs, [this] {
    if (ctx_.sounds) ctx_.sounds->playYay();
  });
}

void Congratulations::finish() {
  // The continuation may leave the screen, whose hide invalidates this and lets it go.
  auto keep = shared_from_this();
  // Moved out first because the continuation may call invalidate, which clears def_.continuation
  // and would otherwise destroy the function while it runs.
  auto continuation = std::move(def_.continuation);
  def_.continuation = nullptr;
  if (continuation && !ended_) continuation();
  invalidate();
  removeSelf();
}

void Congratulations::invalidate() {
  if (ended_) return;
  // Set before the teardown, so a call that comes back in here, or the destructor's later one,
  // finds nothing left to do.
  ended_ = true;
  engine::consoleLine("congratulations controller:invalidate called");
  if (effect_) {
    effect_->stop();
    effect_->removeSelf();
    effect_.reset();
  }
  // The base is named outright: this class's own stop would return at the ended_ test and the
  // timers would stay.
  WidgetGroup::stop();
  if (overlay_) overlay_->removeSelf();
  if (ctx_.sounds) ctx_.sounds->stopYay();
  def_.continuation = nullptr;
  ctx_.touch.setMultitouch(false);
}

}  // namespace app
