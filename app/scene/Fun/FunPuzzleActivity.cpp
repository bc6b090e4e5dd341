/*
 * Plays the picture puzzle level after level inside one scene. buildLevel clears the old level,
 * looks up the new one by name and starts its mode; the mode reports back to onLevel, which after
 * a delay celebrates and leads into buildLevel again.
 */
#include "app/scene/Fun/FunPuzzleActivity.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/FunPuzzle/PuzzleModeConfig.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::GameplayBackScene;
  return p;
}
}  // namespace

FunPuzzleActivity::FunPuzzleActivity(Services& services) : ActivityScene(services, form()) {}

void FunPuzzleActivity::buildContent(const engine::SceneOptions&) {
  data_ = Data::load(s_.engine.files());
  buildLevel();
}

void FunPuzzleActivity::buildLevel() {
  // Also runs as the celebration's follow-up, when the scene may already have stopped; nothing is
  // built then.
  if (stopped()) return;
  ++levelsBuilt_;
  GamePtr game = s_.GameController->getCurrentGame();
  const LevelPrms* prms = game ? game->getLevelPrms() : nullptr;
  // With no game or no level parameters the lookup goes by an empty name.
  const std::string name = prms ? prms->name : "";
  const std::optional<PuzzleLevel> level = data_.level(name);

  // The old mode and picture go before the record is checked, so a level that can't be played
  // leaves neither behind.
  if (mode_) removeWidget(mode_);
  mode_.reset();
  if (background_) background_->removeSelf();
  background_.reset();

  if (!level || level->levelData.empty()) {
    engine::consoleLine("fun puzzle: level '" + engine::printable(name) + "' " +
                        (level ? "has no things" : "has no record") + "; back to the map");
    // After this change of scene has run its course: the map opens as the home button would.
    tasks().timer(0, [this] { s_.GameController->gotoGameplayBackScene(); });
    return;
  }

  const Geometry& geo = s_.geometry;
  background_ = engine::make<engine::Image>(&content(), level->bgImgPath, geo._WC, geo._HC);
  background_->id = "background";
  background_->setPosition(geo._w, geo._h);
  mode_ = addWidget(PuzzleModeConfig::init(
      *s_.widgets, {.data = *level, .callback = [this](const PhaseEvent& e) { onLevel(e); }}));
  mode_->setPosition(geo._w, geo._h);
  // The picture and the mode were added after the home button on later levels and would cover it.
  raiseHomeButton();
  mode_->defineLevelObj();
}

void FunPuzzleActivity::onLevel(const PhaseEvent& e) {
  if (e.phase != PuzzleModeConfig::kNextRound) return;
  tasks().timer(kCelebrationDelayMs, [this] { celebrateThenNextRound([this] { buildLevel(); }); });
}

}  // namespace app
