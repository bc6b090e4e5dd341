/*
 * Plays the opening screen as a chain in which the end of one timer or transition starts the next
 * step: create, showOwl, afterTagline, two calls of blink and then leave. tasks_ holds the whole
 * chain, so destroy can end it at whatever step it has reached. leave opens the named activity or
 * the main menu, and hide removes the scene once it is out of view. drawFirstFrame runs apart from
 * the chain and shares the still pictures with create.
 */
#include "app/scene/Splash.hpp"

#include "app/NotificationController.hpp"
#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace {
// The pictures that stand still from the first frame: the background and the two titles.
enum class Still { Background, Title, Subtitle };

// Used by both drawFirstFrame and create, which keeps the early frame and the real scene in the
// same layout; a change here reaches both.
std::shared_ptr<engine::Image> addStill(engine::Group* view, const Geometry& geo, Still which) {
  std::shared_ptr<engine::Image> img;
  switch (which) {
    case Still::Background:
      img = engine::make<engine::Image>(view, "assets/splash/background.jpg", geo._WC, geo._HC);
      img->id = "splash_background";
      img->setPosition(geo._w, geo._h);
      break;
    case Still::Title:
      img = engine::make<engine::Image>(view, "assets/splash/pimbolo_text.png", 600, 121);
      img->id = "splash_title";
      img->setPosition(geo._w, geo._h - 100);
      break;
    case Still::Subtitle:
      img = engine::make<engine::Image>(view, "assets/splash/quillet_text.png", 488, 109);
      img->id = "splash_subtitle";
      img->setPosition(geo._w, geo._h - 20);
      break;
  }
  return img;
}
}  // namespace

Splash::Splash(Services& services) : s_(services), tasks_(services.engine.runtime()) {}

void Splash::drawFirstFrame(engine::Engine& engine) {
  if (engine.headless()) return;
  // There are no Services in this static method, so the geometry is worked out from the engine's
  // content size.
  const Geometry geo = Geometry::fromContent(engine.contentWidth(), engine.contentHeight());
  auto still = engine::make<engine::Group>(&engine.stage());
  for (Still which : {Still::Background, Still::Title, Still::Subtitle}) addStill(still.get(), geo, which);
  engine.render();
  // The group is needed for one render only; left on the stage, it would remain there beside the
  // scenes.
  still->removeSelf();
}

void Splash::create(const engine::SceneOptions&) {
  const Geometry& geo = s_.geometry;
  auto image = [&](const char* id, const char* file, float w, float h, float x, float y) {
    auto img = engine::make<engine::Image>(view.get(), file, w, h);
    img->id = id;
    img->setPosition(x, y);
    return img;
  };
  addStill(view.get(), geo, Still::Background);
  addStill(view.get(), geo, Still::Title);
  // The owl pictures go in between the two titles, so the subtitle is drawn over them. The closed
  // eyes lie exactly on top of the open ones, which lets blink work by switching the alpha of
  // owlClosed_ alone.
  owlOpen_ =
      image("splash_owl_open", "assets/splash/splash_owl_open_eye.png", 129, 81, geo._w - 61, geo._h - 194);
  owlOpen_->alpha = 0;
  owlClosed_ = image("splash_owl_closed", "assets/splash/splash_owl_close_eye.png", 129, 81, geo._w - 61,
                     geo._h - 194);
  owlClosed_->alpha = 0;
  auto second = addStill(view.get(), geo, Still::Subtitle);

  tagline_ = engine::make<engine::Text>(view.get(), s_.engine.fonts(), "Let's play and learn",
                                        "fonts/KnicknackRegular.otf", 38);
  tagline_->id = "splash_tagline";
  tagline_->color = {74 / 255.0f, 145 / 255.0f, 143 / 255.0f, 1};
  tagline_->alpha = 0;
  // Its top edge on the second title's bottom edge.
  tagline_->setPosition(geo._w, second->y + second->height() / 2 + tagline_->height() / 2);

  s_.soundController->playSFX("pimbolo_quillet");
  tasks_.timer(kOwlAtMs, [this] { showOwl(); });
}

void Splash::showOwl() {
  owlOpen_->alpha = 1;
  engine::TransitionParams p;
  p.alpha = 1;
  p.time = kTaglineFadeMs;
  p.onComplete = [this](engine::DisplayObject&) { afterTagline(); };
  tasks_.to(tagline_, p);
}

void Splash::afterTagline() {
  s_.soundController->playInstruction("lets_play_and_learn");
  tasks_.timer(kPauseMs, [this] {
    // Changes nothing on screen: it only spaces out the blink by the default transition time.
    engine::TransitionParams p;
    p.alpha = 1;
    p.onComplete = [this](engine::DisplayObject&) {
      // Two repeats: blink gets count 1 after 150 ms and count 2 after 300 ms.
      s_.engine.runtime().performWithDelay(
          kBlinkStepMs, [this](engine::TimerEvent& e) { blink(e.count); }, 2, tasks_);
    };
    tasks_.to(owlOpen_, p);
  });
}

void Splash::blink(int step) {
  if (step == 1) {
    s_.soundController->playSFX("eye_blink");
    owlClosed_->alpha = 1;
  } else {
    owlClosed_->alpha = 0;
  }
  // Both steps start a timer of 1000 ms, ending 1150 and 1300 ms after the blink was scheduled.
  // Only the second one leaves, a full second after the eyes reopen.
  tasks_.timer(kLeaveAfterStepMs, [this] {
    if (++leaveTimersFired_ == 2) leave();
  });
}

void Splash::leave() {
  if (left_) return;
  left_ = true;
  if (!s_.urlActivityName.empty()) {
    s_.GameController->goDirectToActivity(s_.urlActivityName);
  } else {
    engine::SceneOptions o;
    o.effect = "fade";
    o.time = kMenuFadeMs;
    manager().gotoScene(GameController::kMainMenu, o);
  }
  if (s_.notificationController) s_.notificationController->registerForOneSignalPushNotifications();
}

void Splash::hide(engine::ScenePhase phase) {
  // Waits for Did because the view is still needed while the fade runs.
  if (phase == engine::ScenePhase::Did) manager().removeScene(name());
}

void Splash::destroy() {
  // The pending callbacks capture this, so they must not outlive the scene.
  tasks_.cancelAll();
}

}  // namespace app
