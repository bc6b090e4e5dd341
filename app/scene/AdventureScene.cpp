/*
 * Puts one round controller on an activity screen and sorts its reports. The controller is made
 * with a callback into onControllerReport: its next-round phase goes to the navigation before the
 * controller builds again, a missing round leaves as the home button does, and other phases reach
 * onReport.
 */
#include "app/scene/AdventureScene.hpp"

#include "app/Services.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

namespace {
ActivitySceneParams form(const AdventureSceneDef& def) {
  ActivitySceneParams p;
  p.background = def.background;
  p.contentStarts = def.start;
  p.home = HomeAction::FirstParentGame;
  return p;
}
}  // namespace

// The base takes its params from form(def) before def is moved into the member, since bases are
// initialised first.
AdventureScene::AdventureScene(Services& services, AdventureSceneDef def)
    : ActivityScene(services, form(def)), def_(std::move(def)) {}

void AdventureScene::buildContent(const engine::SceneOptions&) {
  const Geometry& geo = services().geometry;
  controller_ = makeController(*services().widgets,
                               {.callback = [this](const PhaseEvent& e) { onControllerReport(e); }});
  // Without a controller the screen keeps its background and home button, and startContent does
  // nothing.
  if (!controller_) return;
  controller_->id = "round_controller";
  if (def_.atScreenCentre) controller_->setPosition(geo._w, geo._h);
  addWidget(controller_);
}

void AdventureScene::startContent() {
  if (controller_) controller_->start();
}

void AdventureScene::onControllerReport(const PhaseEvent& e) {
  if (stopped()) return;
  if (controller_ && e.phase == controller_->nextRoundPhase()) {
    // Held weakly, so that waiting for the level change does not keep the controller alive.
    std::weak_ptr<RoundController> c = controller_;
    nextRound([c] {
      if (auto controller = c.lock(); controller && !controller->stopped()) controller->nextRound();
    });
    return;
  }
  if (e.phase == RoundController::kNoRound) {
    onHome();
    return;
  }
  onReport(e);
}

}  // namespace app
