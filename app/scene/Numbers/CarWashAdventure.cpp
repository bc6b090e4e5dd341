/*
 * Runs two widgets one after the other and then leaves. Both report through the same callback into
 * onReport(), where the phase tells which has finished: the end of the wash starts the cargo
 * widget a second later, and the end of the cargo goes back to the first parent game.
 */
#include "app/scene/Numbers/CarWashAdventure.hpp"

#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/CarWash/CarWashController.hpp"
#include "app/sceneWidgets/DeliveryItems/CargoCaravanController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.background = "assets/car_wash_activity/background.jpg";
  p.contentStarts = ContentStart::OnShowDid;
  p.startDelay = 1500;
  p.home = HomeAction::FirstParentGame;
  return p;
}
}  // namespace

CarWashAdventure::CarWashAdventure(Services& services) : ActivityScene(services, form()) {}

void CarWashAdventure::buildContent(const engine::SceneOptions&) {
  const Geometry& g = services().geometry;
  auto cb = [this](const PhaseEvent& e) { onReport(e); };
  wash_ = addWidget(CarWashController::init(*services().widgets, {.callback = cb}));
  wash_->setPosition(g._w, g._h);
  cargo_ =
      addWidget(CargoCaravanController::init(*services().widgets, {.round = {.callback = cb}, .data = {}}));
  cargo_->setPosition(g._w, g._h);
  // Built along with the wash but hidden until its turn, when onReport() shows and starts it.
  cargo_->isVisible = false;
}

void CarWashAdventure::startContent() {
  wash_->start();
}

void CarWashAdventure::onReport(const PhaseEvent& e) {
  // A report that comes after the scene has stopped must not set a timer or change scenes.
  if (stopped()) return;
  if (e.phase == CarWashController::kDone) {
    tasks().timer(1000, [this] {
      cargo_->isVisible = true;
      cargo_->start();
    });
  } else if (e.phase == CargoCaravanController::kDone) {
    services().GameController->goBackToFirstParentGame();
  }
}

}  // namespace app
