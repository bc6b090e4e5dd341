/*
 * Carries an activity screen from its creation to its stop. The background, the content and the
 * home button are built in that order, and the content starts at most once, from create or show as
 * the params choose. Hiding and destroying both lead to stopEverything, which sets stopped_ for
 * good. The helpers that show hints, speak, celebrate or move on check that flag first, and the
 * callbacks they pass on are wrapped by tasks_, which ties them to the scene.
 */
#include "app/scene/ActivityScene.hpp"

#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/Congratulations.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

ActivityScene::ActivityScene(Services& services, ActivitySceneParams params)
    : FrameScene(services), params_(std::move(params)), tasks_(services.engine.runtime()) {}

// Stopping is the destroy phase's work: the services may be gone by the time the last holder
// lets the scene go, so the destructor reaches nothing of them (tasks_ cancels its own).
ActivityScene::~ActivityScene() = default;

void ActivityScene::create(const engine::SceneOptions& options) {
  buildBackground();
  content_ = engine::make<engine::Group>(view.get());
  content_->id = "content";
  buildContent(options);
  addHomeButton([this] {
    if (!stopped_) onHome();
  });
  if (params_.contentStarts == ContentStart::OnCreate) start();
}

void ActivityScene::buildBackground() {
  const Geometry& geo = s_.geometry;
  if (params_.whiteUnderlay) {
    auto white = engine::make<engine::Rect>(view.get(), geo._WC, geo._HC);
    white->setFillColor({1, 1, 1, 1});
    white->setPosition(geo._w, geo._h);
  }
  if (params_.background.empty()) return;
  auto bg = engine::make<engine::Image>(view.get(), params_.background, geo._WC, geo._HC);
  bg->id = "background";
  bg->setPosition(geo._w, geo._h);
}

void ActivityScene::start() {
  // Both flags are needed: a scene shown twice must not start its content twice, and one already
  // stopped must not start it at all.
  if (started_ || stopped_) return;
  started_ = true;
  startContent();
}

void ActivityScene::show(engine::ScenePhase phase, const engine::SceneOptions& options) {
  // Comes before the starts below, so a subclass's work for a phase is done before content tied to
  // that phase begins.
  onShow(phase, options);
  if (phase == engine::ScenePhase::Will && params_.contentStarts == ContentStart::OnShowWill) start();
  if (phase == engine::ScenePhase::Did && params_.contentStarts == ContentStart::OnShowDid) {
    // The delay is held by tasks_, so hiding the scene before it has passed cancels the start.
    if (params_.startDelay > 0)
      tasks_.timer(params_.startDelay, [this] { start(); });
    else
      start();
  }
}

void ActivityScene::hide(engine::ScenePhase phase) {
  if (phase == engine::ScenePhase::Will) stopEverything();
  FrameScene::hide(phase);
}

void ActivityScene::destroy() {
  stopEverything();
}

void ActivityScene::stopEverything() {
  if (stopped_) return;
  // Set before anything is torn down, so that a helper called from a widget's stop or from
  // stopContent returns early instead of starting new work.
  stopped_ = true;
  if (celebration_) {
    celebration_->invalidate();
    celebration_->removeSelf();
  }
  celebration_.reset();
  clearHintHand();
  // The list is moved out first: a stop that leads to removeWidget then edits the emptied member,
  // not the vector being walked.
  auto widgets = std::move(widgets_);
  widgets_.clear();
  for (auto& w : widgets) w->stop();
  s_.engine.runtime().guard([this] { stopContent(); }, "scene stop");
  // Comes after stopContent, so tasks that a subclass starts while stopping are cancelled as well.
  tasks_.cancelAll();
  if (s_.soundController) s_.soundController->stopInstruction();
}

void ActivityScene::onHome() {
  GameController& gc = *s_.GameController;
  switch (params_.home) {
    case HomeAction::FirstParentGame:
      gc.goBackToFirstParentGame();
      break;
    case HomeAction::GameplayBackScene:
      // An activity without a level map to return to (the developer-only quizzes) goes back to
      // the menu rather than leaving the child on a screen with no way out.
      if (gc.getGameplayBackScene().empty())
        gc.goBackToFirstParentGame();
      else
        gc.gotoGameplayBackScene();
      break;
    case HomeAction::Own:
      break;
  }
}

void ActivityScene::removeWidget(const std::shared_ptr<WidgetGroup>& widget) {
  if (!widget) return;
  widget->stop();
  widget->removeSelf();
  std::erase(widgets_, widget);
}

void ActivityScene::setHintHand(std::shared_ptr<WidgetGroup> hand) {
  clearHintHand();
  // A hand that arrives after the stop is taken off the display here, because stopEverything does
  // its work only once and would not come back for it.
  if (stopped_) {
    if (hand) hand->removeSelf();
    return;
  }
  hintHand_ = std::move(hand);
}

std::shared_ptr<HintHand> ActivityScene::showHintHand(HintPoints points) {
  clearHintHand();
  if (stopped_) return nullptr;
  auto hand = HintHand::init(*s_.widgets);
  hintHand_ = hand;
  hand->start(points);
  return hand;
}

void ActivityScene::clearHintHand() {
  if (!hintHand_) return;
  // The member is emptied before the hand is stopped, so a nested call finds no hand and returns.
  auto hand = std::move(hintHand_);
  hintHand_.reset();
  hand->stop();
  hand->removeSelf();
}

void ActivityScene::playInstruction(const std::string& key, engine::SoundCallback onComplete) {
  if (stopped_) return;
  // An empty callback is passed on empty, not wrapped in a guard that would have nothing to call.
  engine::SoundCallback guarded;
  if (onComplete) guarded = tasks_.guard(std::move(onComplete));
  s_.soundController->playInstruction(key, std::move(guarded));
}

void ActivityScene::celebrate(std::function<void()> continuation) {
  if (stopped_) return;
  // Replacing the pointer alone would leave the earlier celebration on the stage, so it is
  // invalidated and removed first.
  if (celebration_) {
    celebration_->invalidate();
    celebration_->removeSelf();
  }
  std::function<void()> cont;
  if (continuation) cont = tasks_.guard(std::move(continuation));
  // A new celebration, above the whole screen.
  celebration_ = Congratulations::init(*s_.widgets, {.continuation = std::move(cont)});
  s_.engine.stage().insert(celebration_);
  celebration_->start();
}

void ActivityScene::nextRound(std::function<void()> buildNextRound) {
  if (stopped_) return;
  s_.GameController->gotoNext(tasks_.guard([build = std::move(buildNextRound)](bool more) {
    if (more && build) build();
  }));
}

void ActivityScene::celebrateThenNextRound(std::function<void()> buildNextRound) {
  // The bare this relies on celebrate wrapping the lambda with tasks_.guard.
  celebrate([this, build = std::move(buildNextRound)] { nextRound(build); });
}

}  // namespace app
