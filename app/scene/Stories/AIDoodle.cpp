/*
 * Ties a drawing board, a toolbar, a prompt popup and a results overlay into one flow. The next
 * button opens the prompt, whose generate phase calls generate; that sends the sketch to
 * AIDoodleController::fetchAIImages, and the answer opens either the overlay or an error alert.
 * Answers may come late, so callbacks hold a weak copy of alive_ to learn whether the screen
 * object still exists and ask stopped() whether it is still in use. spinner_ and results_ are set
 * only while they are needed, and stopContent clears both.
 */
#include "app/scene/Stories/AIDoodle.hpp"

#include "app/Geometry.hpp"
#include "app/Services.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleImagesUI.hpp"
#include "app/sceneWidgets/AIDoodle/DoodlePrompt.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleSpinner.hpp"
#include "app/sceneWidgets/AIDoodle/DrawingBoard.hpp"
#include "app/sceneWidgets/AIDoodle/DrawingToolbar.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Easing.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Fonts.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.background = "assets/ai_doodle/background.jpg";
  p.contentStarts = ContentStart::OnCreate;
  return p;
}
}  // namespace

DoodleBanner::DoodleBanner(const WidgetContext& context) : WidgetGroup(context.runtime) {
  id = "doodle_banner";
  inner_ = engine::make<engine::Group>(this);
  engine::make<engine::Image>(inner_.get(), "assets/ai_doodle/doodle_title_bg.png", 366, 76);
  auto t = engine::make<engine::Text>(inner_.get(), context.fonts, "Start Drawing",
                                      engine::Fonts::kSystemFontBold, 44);
  t->color = engine::Color{1, 231 / 255.0f, 13 / 255.0f, 1};
  t->setPosition(0, -5);
  // Starts 200 units above its resting place. The screen puts the banner at y = 100, so the
  // 76-unit picture is centred at -100 and ends at about -62, above the content's top edge.
  inner_->y = -200;
}

std::shared_ptr<DoodleBanner> DoodleBanner::init(const WidgetContext& context) {
  // The constructor is private, so std::make_shared could not reach it.
  return std::shared_ptr<DoodleBanner>(new DoodleBanner(context));
}

// The slide down takes 500 ms, and its completion calls hide, which waits 2000 ms and slides up
// for another 500: the banner is gone 3000 ms after the call.
void DoodleBanner::show() {
  engine::TransitionParams p;
  p.y = 0;
  p.time = 500;
  p.easing = engine::easing::outSine;
  p.onComplete = [this](engine::DisplayObject&) { hide(); };
  tasks().to(inner_, p);
}

// The delay is part of the transition, so a direct call also leaves the banner where it is for
// 2000 ms before it moves.
void DoodleBanner::hide() {
  engine::TransitionParams p;
  p.y = -200;
  p.time = 500;
  p.delay = 2000;
  p.easing = engine::easing::outSine;
  tasks().to(inner_, p);
}

AIDoodle::AIDoodle(Services& services) : ActivityScene(services, form()) {}

void AIDoodle::buildContent(const engine::SceneOptions&) {
  Services& s = services();
  const WidgetContext& c = *s.widgets;
  const Geometry& g = s.geometry;
  auto frame = engine::make<engine::Image>(&content(), "assets/ai_doodle/board.png", 752, 600);
  frame->setPosition(g._w, g._h);
  board_ = addWidget(DrawingBoard::init(c));
  board_->setPosition(g._w, g._h + 15);
  toolbar_ =
      addWidget(DrawingToolbar::init(c, {.call_back = [this](const ToolbarEvent& e) { onToolbar(e); }}));
  toolbar_->setPosition(g._w - 420, g._h);

  ButtonUtility::ButtonDef next;
  next.id = "next";
  next.width = 191;
  next.height = 104;
  next.defaultFile = next.overFile = "assets/ai_doodle/buttons/next_btn.png";
  next.noOverState = true;
  // prompt_ is created further down; the handler can use it because it runs on a press, after
  // buildContent has finished.
  next.onRelease = [this](const engine::ButtonEvent&) {
    if (board_->isDrawn()) {
      prompt_->reset();
      prompt_->show();
    } else {
      services().platform.native().showAlert(
          {"Alert", "Please draw something on the board before requesting AI assistance.", {"OK"}}, {});
    }
    return true;
  };
  auto nextButton = ButtonUtility::newButton(c.touch, c.fonts, next);
  nextButton->setPosition(g._W - 120, g._H - 72);
  content().insert(nextButton);

  prompt_ =
      addWidget(DoodlePrompt::init(c, {.onComplete = [this](const PromptEvent& e) {
                                     // Whatever the phase, the popup closes; only kGenerate goes
                                     // on to a generation, with "Other" standing in for an empty
                                     // image type.
                                     prompt_->hide();
                                     if (e.phase == DoodlePrompt::kGenerate)
                                       generate(e.promptText, e.imgeType.empty() ? "Other" : e.imgeType);
                                   }}));
  prompt_->setPosition(g._w, g._h);
  prompt_->reset();
  prompt_->hide();
  banner_ = addWidget(DoodleBanner::init(c));
  banner_->setPosition(g._w, 100);
}

void AIDoodle::startContent() {
  // The popup and the banner lie above the home button, which the frame puts over the content.
  view->insert(prompt_);
  view->insert(banner_);
}

void AIDoodle::onShow(engine::ScenePhase phase, const engine::SceneOptions&) {
  // The board is prepared before the screen comes into view, while the instruction and the banner
  // wait for the second phase so that their start is not lost in the transition.
  if (phase == engine::ScenePhase::Will) {
    board_->drawBoard();
    return;
  }
  services().platform.native().setKeepScreenAwake(true);
  playInstruction("draw_something_on_board");
  banner_->show();
}

void AIDoodle::stopContent() {
  // Start-up keeps the screen awake for the whole run; leaving this screen keeps it so.
  if (SoundController* sounds = services().soundController.get()) sounds->stopInstruction();
  // A running generation is not cancelled here. Its callback later finds stopped() true and drops
  // the result.
  closeResults();
  if (spinner_) {
    spinner_->hide();
    spinner_.reset();
  }
}

void AIDoodle::onToolbar(const ToolbarEvent& e) {
  if (e.phase == DrawingToolbar::kPen || e.phase == DrawingToolbar::kErase) {
    // Pen and eraser share this branch; operationType tells the board which one is meant.
    board_->selectedDrawType(e.operationType);
  } else if (e.phase == DrawingToolbar::kUndo) {
    board_->undo();
  } else if (e.phase == DrawingToolbar::kRedo) {
    board_->redo();
  } else if (e.phase == DrawingToolbar::kClear) {
    // The answer comes after this method has returned. The token is tested first because stopped()
    // and board_ may only be touched while the screen exists; button 0 is "Yes", and any other
    // answer keeps the drawing.
    std::weak_ptr<bool> alive = alive_;
    services().platform.native().showAlert(
        {"Warning",
         "Your drawing will be deleted permanently. Are you sure you want to proceed?",
         {"Yes", "No"}},
        [this, alive](int button) {
          if (!alive.expired() && !stopped() && button == 0) board_->clearBoard();
        });
  } else if (e.phase == DrawingToolbar::kHistory) {
    engine::SceneOptions o;
    o.effect = "fade";
    o.time = 200;
    services().engine.scenes().showOverlay(kHistoryScene, o);
  }
}

void AIDoodle::generate(const std::string& promptText, const std::string& imageType) {
  Services& s = services();
  const WidgetContext& c = *s.widgets;
  // A spinner left from an earlier call is hidden before its pointer is replaced, since nothing
  // here could reach it afterwards.
  if (spinner_) spinner_->hide();
  spinner_ = DoodleSpinner::init(c);
  view->insert(spinner_);
  spinner_->show();
  // Captures a bare this, so the asynchronous path below must check the token before calling it.
  auto failed = [this] {
    if (services().amplitudeUtil) services().amplitudeUtil->logEvent("AI Doodle Creation Failed");
    services().platform.native().showAlert({"Error", "Something went wrong. Please try again later.", {"OK"}},
                                           {});
  };
  // Without a sketch image no request is sent: the spinner goes away at once and the user gets the
  // same alert as for a failed request.
  auto sketch = board_->getDrawingImage();
  if (!sketch) {
    spinner_->hide();
    spinner_.reset();
    return failed();
  }
  std::weak_ptr<bool> alive = alive_;
  AIDoodleController::fetchAIImages(AIDoodleBinding::from(s),
                                    {.imgPath = *sketch,
                                     .directory = "",
                                     .doodlePromptText = promptText,
                                     .doodleTypeText = imageType,
                                     .onComplete = [this, alive, failed](const DoodleResult& r) {
                                       // The order of the checks matters. A destroyed screen is
                                       // ruled out before any member is read, then the spinner is
                                       // cleared even on a stopped screen, and only a screen still
                                       // in use goes on to an alert or the overlay.
                                       if (alive.expired()) return;
                                       if (spinner_) {
                                         spinner_->hide();
                                         spinner_.reset();
                                       }
                                       if (stopped()) return;
                                       // A successful status with an empty picture list counts as
                                       // a failure too, so the overlay never opens empty.
                                       if (!r.status || r.imagesData.empty()) return failed();
                                       // Removes an overlay still open from an earlier generation,
                                       // so results_ refers to the only one.
                                       closeResults();
                                       const Geometry& g = services().geometry;
                                       results_ = DoodleImagesUI::init(
                                           *services().widgets, r.imagesData, [this](const PhaseEvent& e) {
                                             if (e.phase == DoodleImagesUI::kClose) closeResults();
                                           });
                                       results_->setPosition(g._w, g._h);
                                       view->insert(results_);
                                       if (services().amplitudeUtil)
                                         services().amplitudeUtil->logEvent("AI Doodle Creation Success");
                                     }});
}

void AIDoodle::closeResults() {
  // With no overlay open this does nothing, which lets stopContent and the fetch callback call it
  // without asking first.
  if (!results_) return;
  results_->stop();
  results_->removeSelf();
  results_.reset();
}

}  // namespace app
