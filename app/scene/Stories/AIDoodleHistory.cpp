/*
 * Shows the stored doodles as a scrolling grid in an overlay, with one enlarged picture at a time
 * above it. create reads the history and builds the grid, show requests its images once the scene
 * has fully appeared, and hide stops it as the scene begins to go. Opening a picture goes through
 * the grid's callback into single_, and the home button closes the overlay.
 */
#include "app/scene/Stories/AIDoodleHistory.hpp"

#include "app/Geometry.hpp"
#include "app/Services.hpp"
#include "app/sceneWidgets/AIDoodle/AIDoodleController.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleHistory.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

void AIDoodleHistory::create(const engine::SceneOptions&) {
  Services& s = services();
  const Geometry& g = s.geometry;
  auto bg = engine::make<engine::Image>(view.get(), "assets/ai_doodle/background.jpg", g._WC, g._HC);
  bg->id = "background";
  bg->setPosition(g._w, g._h);
  // Returning true marks touches and taps as handled, so they do not fall through to the doodle
  // screen underneath.
  bg->addTouchListener([](const engine::TouchEvent&) { return true; });
  bg->addTapListener([](const engine::TapEvent&) { return true; });
  std::vector<std::string> urls;
  // Records without a text url stay in the file and are not shown.
  for (const auto& r : AIDoodleController::getDoodleHistory(AIDoodleBinding::from(s)))
    if (auto url = AIDoodleController::recordUrl(r)) urls.push_back(*url);
  grid_ = DoodleHistoryScroll::init(
      *s.widgets, {.urlData = urls, .callback = [this](const OpenImageEvent& e) {
                     // An enlarged picture that is still open is taken off the view first;
                     // replacing the pointer alone would leave it displayed.
                     if (single_) single_->removeSelf();
                     const Geometry& geo = services().geometry;
                     single_ = ViewSingleImage::init(
                         *services().widgets, {.imgPath = e.imagePath, .callback = [this](const PhaseEvent&) {
                                                 // The phase is not looked at: any event from the
                                                 // viewer closes it.
                                                 if (single_) single_->removeSelf();
                                                 single_.reset();
                                               }});
                     single_->setPosition(geo._w, geo._h);
                     view->insert(single_);
                   }});
  grid_->setPosition(g._w, g._h);
  grid_->scroll().setPosition(0, 0);
  view->insert(grid_);
  addHomeButton([this] { services().engine.scenes().hideOverlay("fade", 200); });
}

void AIDoodleHistory::show(engine::ScenePhase phase, const engine::SceneOptions&) {
  if (phase == engine::ScenePhase::Did && grid_) grid_->requestImages();
}

void AIDoodleHistory::hide(engine::ScenePhase phase) {
  // The grid is stopped before the base class does its part, which runs for both phases.
  if (phase == engine::ScenePhase::Will && grid_) grid_->stop();
  FrameScene::hide(phase);
}

}  // namespace app
