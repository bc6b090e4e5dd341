/*
 * Loads the toy list with its entries checked against the context, and cuts a toy's picture path
 * down to the stem used in ids.
 */
#include "app/sceneWidgets/PairPuzzle/Data.hpp"

#include <filesystem>

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

ItemDataTable PairPuzzleData::load(const WidgetContext& context) {
  return ItemDataTable::load(kResource, ItemCheck::from(context));
}

std::string PairPuzzleData::stem(const ItemRecord& toy) {
  // The question picture's path comes first and the answer's stands in when it is empty; with both
  // empty the stem is empty too.
  const std::string& path = toy.questionImg.path.empty() ? toy.answerImg.path : toy.questionImg.path;
  return std::filesystem::path(path).stem().string();
}

}  // namespace app
