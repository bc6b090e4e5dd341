#pragma once
// `sceneWidgets.FunPuzzle.PuzzleQuestion`: a silhouette, the picture centred on the widget's
// origin, made see-through; it marks where its thing belongs until the thing's piece fills it.

#include <functional>
#include <memory>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct PuzzleQuestionDef {
  ImageSpec data;  // the thing's questionImg
  int index = 0;   // the thing's position in its batch, from 1: the piece's match
};

class PuzzleQuestion : public WidgetGroup {
 public:
  static std::shared_ptr<PuzzleQuestion> init(const WidgetContext& context, PuzzleQuestionDef def);

  int index() const { return def_.index; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

  // Alpha to 1 in 10 ms, then done.
  void showCQuestionImage(std::function<void()> done);
  // Alpha to 0 in 100 ms (in-out quad), then its own stop.
  void disapperQuestion();

 private:
  PuzzleQuestion(const WidgetContext& context, PuzzleQuestionDef def);
  PuzzleQuestionDef def_;
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace app
