#pragma once
// "scene.Fun.PairPuzzleActivity": the toy factory's pair puzzle, on the adventure form, its
// controller at the screen centre. The belt starts as the scene begins to show, so it is already
// running while the screen fades in. When the toy list cannot be used, or every pair has been
// placed and the catalogue asks for another round, the screen leaves as its home button does.

#include "app/scene/AdventureScene.hpp"

namespace app {

class PuzzlePairController;

class PairPuzzleActivity : public AdventureScene {
 public:
  static constexpr const char* kName = "scene.Fun.PairPuzzleActivity";
  explicit PairPuzzleActivity(Services& services);
  PuzzlePairController* pairs() const;

 protected:
  std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                  RoundControllerDef def) override;
};

}  // namespace app
