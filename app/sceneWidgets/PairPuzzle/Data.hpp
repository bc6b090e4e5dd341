#pragma once
// The pair puzzle's toy list: fifteen toys, each an answer picture (what the child drags), a
// question picture (the same toy as it rides the belt, drawn as its outline) and the sound key of
// its spoken name. A toy is known by its place in the list, from 1; its stem (the pictures' file
// name without ".png") names its pictures' ids on screen.

#include <string>

#include "app/sceneWidgets/ItemDataTable.hpp"

namespace app {

struct WidgetContext;

struct PairPuzzleData {
  static constexpr const char* kResource = "sceneWidgets/PairPuzzle/Data.json";
  // The list as shipped, checked against the assets and the sound table; a missing or malformed
  // list is empty, with a console line.
  static ItemDataTable load(const WidgetContext& context);
  // "assets/pair_puzzle/question_images/stacking_toy.png" gives "stacking_toy".
  static std::string stem(const ItemRecord& toy);
};

}  // namespace app
