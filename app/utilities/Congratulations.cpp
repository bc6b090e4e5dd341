#include "app/utilities/Congratulations.hpp"

#include "app/Services.hpp"
#include "app/utilities/Confetti.hpp"
#include "app/utilities/Fruit.hpp"
#include "app/utilities/GiftBox.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Console.hpp"

namespace app {

Congratulations::Congratulations(Services& services, std::shared_ptr<engine::Group> group,
                                 std::function<void()> continuation)
    : s_(services),
      group_(std::move(group)),
      continuation_(std::move(continuation)),
      tasks_(services.engine.runtime(), group_.get()) {}

std::shared_ptr<Congratulations> Congratulations::start(Services& services,
                                                        std::shared_ptr<engine::Group> group,
                                                        std::function<void()> continuation) {
  std::shared_ptr<Congratulations> c(
      new Congratulations(services, std::move(group), std::move(continuation)));
  c->begin();
  return c;
}

Congratulations::~Congratulations() {
  invalidate();
}

void Congratulations::begin() {
  // Several items can be popped at once, so multitouch is on while it runs.
  s_.engine.touch().setMultitouch(true);
  const Geometry& geo = s_.geometry;
  overlay_ = std::make_shared<engine::Rect>(geo._W + 100, geo._H);
  overlay_->id = "celebration_overlay";
  overlay_->setPosition(geo._w, geo._h);
  overlay_->setFillColor({0, 0, 0, 0.4f});
  overlay_->addTouchListener([](const engine::TouchEvent&) { return true; });
  overlay_->addTapListener([](const engine::TapEvent&) { return true; });
  if (group_) group_->insert(0, overlay_);
  // The timers hold the celebration weakly: it lives as long as its handle does.
  std::weak_ptr<Congratulations> weak = weak_from_this();
  tasks_.timer(kStartDelayMs, [weak] {
    if (auto self = weak.lock()) self->showEffect();
  });
}

void Congratulations::showEffect() {
  if (ended_ || !group_) return;
  switch (s_.utility->randomInt(1, 3)) {
    case 1: {
      auto e = std::make_unique<GiftBox>(s_, group_);
      e->loadingGifts();
      effect_ = std::move(e);
      kind_ = Kind::GiftBoxes;
      break;
    }
    case 2: {
      auto e = std::make_unique<Fruit>(s_, group_);
      e->loadingFruits();
      effect_ = std::move(e);
      kind_ = Kind::Fruits;
      break;
    }
    default: {
      auto e = std::make_unique<Confetti>(s_, group_);
      e->loadingConfetti();
      effect_ = std::move(e);
      kind_ = Kind::Confetti;
      break;
    }
  }
  std::weak_ptr<Congratulations> weak = weak_from_this();
  tasks_.timer(kFinishDelayMs, [weak] {
    if (auto self = weak.lock()) self->finish();
  });
  tasks_.timer(kCheerDelayMs, [weak] {
    if (auto self = weak.lock()) self->s_.soundController->playYay();
  });
}

void Congratulations::finish() {
  // The continuation may leave the screen, whose hide invalidates this and drops its handle.
  auto keep = shared_from_this();
  auto continuation = std::move(continuation_);
  continuation_ = nullptr;
  if (continuation && !ended_) continuation();
  invalidate();
}

void Congratulations::invalidate() {
  if (ended_) return;
  ended_ = true;
  engine::consoleLine("congratulations controller:invalidate called");
  if (effect_) {
    effect_->invalidate();
    effect_.reset();
  }
  tasks_.cancelAll();
  if (overlay_) overlay_->removeSelf();
  s_.soundController->stopYay();
  continuation_ = nullptr;
  s_.engine.touch().setMultitouch(false);
}

}  // namespace app
