/*
 * Holds one paintable picture surface and the pad that handles its strokes, and reads the result
 * back as a drawn-enough test and a saved PNG. drawBoard must run before anything can be painted,
 * since the constructor makes no surface. The group shows the surface, and the pad finds the same
 * one by its mask id.
 */
#include "app/sceneWidgets/AIDoodle/DrawingBoard.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
SketchPadDef padDef(const DrawingBoardDef& def) {
  SketchPadDef p;
  p.brush = def.brush;
  p.brushSize = def.brushSize;
  return p;
}
}  // namespace

// The pad's settings come from def_, not from the moved-from parameter, so def_ must stay declared
// before pad_.
DrawingBoard::DrawingBoard(const WidgetContext& context, DrawingBoardDef def)
    : WidgetGroup(context.runtime),
      context_(context),
      def_(std::move(def)),
      pad_(context.touch, padDef(def_)) {
  id = kId;
}

std::shared_ptr<DrawingBoard> DrawingBoard::init(const WidgetContext& context, DrawingBoardDef def) {
  return std::shared_ptr<DrawingBoard>(new DrawingBoard(context, std::move(def)));
}

void DrawingBoard::drawBoard() {
  engine::Engine& e = *context_.engine;
  auto surface = std::make_shared<PicturePart>(e.files(), e.fonts(), e.renderer().pixelsPerUnit(),
                                               PicturePartDef{.maskId = kSurface,
                                                              .basePicture = def_.basePicture,
                                                              .width = def_.width,
                                                              .height = def_.height,
                                                              .maskPicture = def_.maskPicture});
  insert(surface);
  pad_.addSurface(surface);
}

void DrawingBoard::selectedDrawType(const std::string& tool) {
  pad_.setTool(tool);
}

// The old surface goes first because the new one has the same mask id. The stacks are emptied so
// that undo cannot reach strokes of the removed surface.
void DrawingBoard::clearBoard() {
  removePreviousBoard();
  drawBoard();
  pad_.clearStacks();
}

bool DrawingBoard::isDrawn() const {
  int longPenStrokes = 0;
  for (const StrokeRecord& r : pad_.undoStack()) {
    // The count rises only when both tests pass, so strokes of 41, 40 and 60 pen dabs bring it to
    // 1, 1 and 2, and the third returns true.
    if (r.drawType == kPenTool && r.penData.size() > kLongStrokeDabs && ++longPenStrokes >= 2) return true;
  }
  return false;
}

std::optional<std::string> DrawingBoard::getDrawingImage() {
  std::string name = std::to_string(context_.utility.wallClock()) + ".png";
  if (!context_.engine->captureToDocuments(*this, name)) {
    engine::consoleLine("The sketch could not be saved as " + name);
    return std::nullopt;
  }
  return name;
}

}  // namespace app
