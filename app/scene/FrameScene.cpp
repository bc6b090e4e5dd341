/*
 * Handles the shared home button and removes the scene by its name once it is fully hidden.
 */
#include "app/scene/FrameScene.hpp"

#include "app/Services.hpp"
#include "app/scene/HomeButton.hpp"
#include "engine/Engine.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

void FrameScene::addHomeButton(std::function<void()> onRelease) {
  home_ = HomeButton::create(s_.engine.touch(), s_.engine.fonts(), std::move(onRelease));
  view->insert(home_);
}

// Does nothing before addHomeButton has made the button.
void FrameScene::raiseHomeButton() {
  if (home_) home_->toFront();
}

void FrameScene::hide(engine::ScenePhase phase) {
  if (phase == engine::ScenePhase::Did) manager().removeScene(name());
}

}  // namespace app
