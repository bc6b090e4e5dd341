#pragma once
// "scene.Fun.FunPuzzleActivity": the picture puzzle, on the activity scene form. Create builds
// the current level: the picture of its place and its PuzzleModeConfig above it (the level is
// the Data entry under the current LevelPrms' name). When the level is done the scene waits
// 1500 ms, celebrates over the whole screen, home button included, and then goes on through
// gotoNext: the next level is built in place, and after the last one the level map opens. Home
// leaves for the level map at once (gotoGameplayBackScene); hide stops everything.
//
// A level without a record or without things has nothing to play: a console line, and the map
// again without a celebration.

#include <memory>

#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/FunPuzzle/Data.hpp"

namespace engine {
class Image;
}

namespace app {

class PuzzleModeConfig;

class FunPuzzleActivity : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.Fun.FunPuzzleActivity";
  static constexpr engine::Ms kCelebrationDelayMs = 1500;

  explicit FunPuzzleActivity(Services& services);

  const std::shared_ptr<PuzzleModeConfig>& mode() const { return mode_; }
  const std::shared_ptr<engine::Image>& levelBackground() const { return background_; }
  // Levels built in this visit, the first included.
  int levelsBuilt() const { return levelsBuilt_; }

 protected:
  void buildBackground() override {}  // each level brings its own picture
  void buildContent(const engine::SceneOptions& options) override;

 private:
  void buildLevel();
  void onLevel(const PhaseEvent& e);

  Data data_;
  std::shared_ptr<engine::Image> background_;
  std::shared_ptr<PuzzleModeConfig> mode_;
  int levelsBuilt_ = 0;
};

}  // namespace app
