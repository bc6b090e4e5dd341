#include "app/scene/LevelSelectionScene.hpp"

#include <cmath>

#include "app/Services.hpp"
#include "app/scene/HomeButton.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

namespace {
// Where a press that is being followed began.
struct Press {
  bool held = false;
  float x = 0, y = 0;
};
}  // namespace

void LevelSelectionScene::addLevelItem(const std::shared_ptr<engine::DisplayObject>& item, LevelItem prms) {
  if (!item) return;
  auto press = std::make_shared<Press>();
  std::weak_ptr<engine::DisplayObject> weakItem = item;
  std::weak_ptr<engine::DisplayObject> weakBounds = prms.bounds ? prms.bounds : item;
  prms.bounds.reset();
  engine::TouchInput& touch = s_.engine.touch();
  item->addTouchListener([this, &touch, press, weakItem, weakBounds, prms](const engine::TouchEvent& e) {
    auto self = weakItem.lock();
    if (!self) return true;
    auto drop = [&] {
      press->held = false;
      if (prms.hideEffect) prms.hideEffect();
      touch.setFocus(nullptr, e.id);
    };
    switch (e.phase) {
      case engine::TouchEvent::Began:
        touch.setFocus(self, e.id);
        *press = {true, e.x, e.y};
        if (prms.showEffect) prms.showEffect();
        break;
      case engine::TouchEvent::Moved:
        if (!press->held) break;
        if (auto view = handOverView_.lock()) {
          if (std::fabs(e.x - press->x) > kPressSlop || std::fabs(e.y - press->y) > kPressSlop) {
            drop();
            view->takeFocus(e);
          }
        } else if (auto b = weakBounds.lock(); !b || !b->contentBounds().contains(e.x, e.y)) {
          drop();
        }
        break;
      case engine::TouchEvent::Ended:
      case engine::TouchEvent::Cancelled:
        if (!press->held) break;
        drop();
        selectLevel(prms.level);
        break;
    }
    return true;
  });
}

void LevelSelectionScene::selectLevel(int level) {
  GamePtr game = s_.GameController->getCurrentGame();
  if (!game) return;
  game->setCurrentLevel(level);
  s_.GameController->gotoLevel();
  logEvent(kLevelSelectedEvent, {{"game_id", game->getId()}, {"level_index", game->getCurrentLevel()}});
  s_.soundController->set_Bg_Volume(kSelectedMusicVolume);
}

void LevelSelectionScene::logEvent(const std::string& eventType, const EventProperties& properties) {
  if (s_.amplitudeUtil) s_.amplitudeUtil->logEvent(eventType, properties);
}

void LevelSelectionScene::addHomeButton() {
  view->insert(HomeButton::create(s_.engine.touch(), [this] { goHome(); }));
}

void LevelSelectionScene::goHome() {
  clearKeptState();
  s_.GameController->goBackToFirstParentGame();
}

void LevelSelectionScene::hide(engine::ScenePhase phase) {
  if (phase == engine::ScenePhase::Did) manager().removeScene(name());
}

}  // namespace app
