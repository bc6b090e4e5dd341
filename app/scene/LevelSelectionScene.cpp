/*
 * Turns touches on a map's items into a chosen level. Each item gets its own press tracker and a
 * listener, which share one drop step: hide the pressed look, then release the touch's focus. The
 * listener looks up the scroll view during the touch, so a map may set that view after adding its
 * items. A press that survives to its end goes on to selectLevel.
 */
#include "app/scene/LevelSelectionScene.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/Engine.hpp"
#include "engine/input/PressTracker.hpp"
#include "engine/input/Touch.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

void LevelSelectionScene::addLevelItem(const std::shared_ptr<engine::DisplayObject>& item, LevelItem prms) {
  if (!item) return;
  // The item keeps this listener, so a strong pointer to the item inside it would form a cycle.
  // For the same reason prms.bounds is reset before prms is copied into the capture.
  std::weak_ptr<engine::DisplayObject> weakItem = item;
  std::weak_ptr<engine::DisplayObject> weakBounds = prms.bounds ? prms.bounds : item;
  prms.bounds.reset();
  engine::TouchInput& touch = s_.engine.touch();
  auto drop = [&touch, hide = prms.hideEffect](int touchId) {
    if (hide) hide();
    touch.setFocus(nullptr, touchId);
  };
  engine::PressTrackerDef rule;
  rule.slop = kPressSlop;
  rule.horizontal = rule.vertical = [this, drop](const engine::TouchEvent& e) {
    auto view = handOverView_.lock();
    if (!view) return false;
    drop(e.id);
    view->takeFocus(e);
    return true;
  };
  auto press = std::make_shared<engine::PressTracker>(std::move(rule));
  item->addTouchListener([this, press, drop, weakItem, weakBounds, prms](const engine::TouchEvent& e) {
    auto self = weakItem.lock();
    if (!self) return true;
    switch (e.phase) {
      case engine::TouchEvent::Began:
        s_.engine.touch().setFocus(self, e.id);
        press->begin(e.x, e.y);
        if (prms.showEffect) prms.showEffect();
        break;
      case engine::TouchEvent::Moved:
        if (!press->pressing()) break;
        if (!handOverView_.expired()) {
          press->move(e);
        } else if (auto b = weakBounds.lock(); !b || !b->contentBounds().contains(e.x, e.y)) {
          press->end();
          drop(e.id);
        }
        break;
      case engine::TouchEvent::Ended:
      case engine::TouchEvent::Cancelled:
        // A press already dropped or handed over makes end() false, so its late end selects
        // nothing.
        if (!press->end()) break;
        drop(e.id);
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
  // The level is read back from the game, so the event carries what the game holds, not the
  // argument.
  logEvent(kLevelSelectedEvent, {{"game_id", game->getId()}, {"level_index", game->getCurrentLevel()}});
  s_.soundController->set_Bg_Volume(kSelectedMusicVolume);
}

void LevelSelectionScene::logEvent(const std::string& eventType, const EventProperties& properties) {
  if (s_.amplitudeUtil) s_.amplitudeUtil->logEvent(eventType, properties);
}

void LevelSelectionScene::goHome() {
  clearKeptState();
  s_.GameController->goBackToFirstParentGame();
}

}  // namespace app
