#include "app/scene/Splash.hpp"

#include "app/Services.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

void Splash::create(const engine::SceneOptions&) {
  const Geometry& geo = s_.geometry;
  auto bg = engine::make<engine::Rect>(view.get(), geo._WC, geo._HC);
  bg->setFillColor({1, 1, 1, 1});
  bg->setPosition(geo._w, geo._h);
  auto title = engine::make<engine::Text>(view.get(), "Pimbolo", "", 72);
  title->id = "splash_title";
  title->setPosition(geo._w, geo._h - 60);
  auto tagline = engine::make<engine::Text>(view.get(), "Let's play and learn", "", 38);
  tagline->color = {74 / 255.0f, 145 / 255.0f, 143 / 255.0f, 1};
  tagline->setPosition(geo._w, geo._h + 30);
  timer_ = s_.engine.runtime().performWithDelay(kLeaveAfterMs, [this] { leave(); });
}

void Splash::leave() {
  if (!s_.urlActivityName.empty()) {
    s_.GameController->goDirectToActivity(s_.urlActivityName);
    return;
  }
  engine::SceneOptions o;
  o.effect = "fade";
  o.time = GameController::kFallbackFadeMs;
  manager().gotoScene(GameController::kMainMenu, o);
}

void Splash::hide(engine::ScenePhase phase) {
  if (phase == engine::ScenePhase::Did) manager().removeScene(name());
}

void Splash::destroy() {
  if (timer_) timer_->cancel();
}

}  // namespace app
