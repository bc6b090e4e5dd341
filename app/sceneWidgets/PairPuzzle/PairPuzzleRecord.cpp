// The pair puzzle, whose thumbnail is a small conveyor.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/Fun/PairPuzzleActivity.hpp"
#include "app/sceneWidgets/ThumbAnimations/PairPuzzleThumbAnim.hpp"

namespace app {

namespace {
// Returns the conveyor animation as a pointer to its base type, the form the record below stores.
std::shared_ptr<ThumbAnimation> thumbAnimation(const WidgetContext& context, const ThumbAnimationDef& def) {
  return PairPuzzleThumbAnim::init(context, def);
}
}  // namespace

std::vector<ActivityRecord> pairPuzzleRecords() {
  // Designated initialisers must keep the order in which ActivityRecord declares its fields, so a
  // new one goes in at its declared place, not simply at the end.
  return {{.id = "pair_puzzle_game",
           .scene = "scene.Fun.PairPuzzleActivity",
           .thumbnail = "assets/main_menu_ui/pair_puzzle_thumb/backgroud.png",
           .thumbAnimation = thumbAnimation,
           .makeScene = makeScene<PairPuzzleActivity>}};
}

}  // namespace app
