/*
 * Stacks the parts below and the outline above in two groups, and registers each part with one
 * SketchPad, which does the painting. The constructor makes only the empty groups; drawImage fills
 * them from the picture in def_, and until then partCount_ is 0. Tool changes go straight to the
 * pad, while it gets colour and dab size through the callbacks copied from the def.
 */
#include "app/sceneWidgets/DrawingGame/DrawingCanvas.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/PhotoLibrary.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
SketchPadDef padDef(const DrawingCanvasDef& def) {
  SketchPadDef p;
  p.brush = DrawingCanvas::kBrush;
  p.brushSize = DrawingCanvas::kDefaultSize;
  p.penColor = DrawingCanvas::kDefaultColour;
  p.colour = def.selectedColor;
  p.size = def.selectedBrush;
  // A canvas of many parts draws each part's finished work as one picture, so its frame costs
  // the same however much has been coloured.
  p.composite = true;
  return p;
}
}  // namespace

// pad_ is built from def_, since the parameter has been moved from by then, so def_ must stay
// declared before pad_.
DrawingCanvas::DrawingCanvas(const WidgetContext& context, DrawingCanvasDef def)
    : WidgetGroup(context.runtime),
      context_(context),
      def_(std::move(def)),
      pad_(context.touch, padDef(def_)) {
  id = kId;
  parts_ = engine::make<engine::Group>(this);
  parts_->id = "canvas_parts";
  above_ = engine::make<engine::Group>(this);
  above_->id = "canvas_outline";
}

std::shared_ptr<DrawingCanvas> DrawingCanvas::init(const WidgetContext& context, DrawingCanvasDef def) {
  return std::shared_ptr<DrawingCanvas>(new DrawingCanvas(context, std::move(def)));
}

std::string DrawingCanvas::present(const std::string& path) const {
  if (path.empty()) return DrawingData::kPlaceholder;
  if (!context_.engine->files().findImage(path, 1.0f)) {
    engine::consoleLine("colouring: " + path + " is missing; a blank picture stands in");
    return DrawingData::kPlaceholder;
  }
  return path;
}

void DrawingCanvas::drawImage() {
  above_->removeAllChildren();
  // partCount_ still holds the previous call's count here, so those surfaces are unregistered
  // before it is overwritten below.
  for (int i = 1; i <= partCount_; ++i) pad_.removeSurface(i);
  engine::Engine& e = *context_.engine;
  outline_ = engine::make<engine::Image>(above_.get(), present(def_.cSelectedLevelData.completeSketch),
                                         kPartW, kPartH);
  outline_->id = "outline";
  const ColouringPicture& pic = def_.cSelectedLevelData;
  partCount_ = static_cast<int>(pic.parts());
  // Part ids start at 1 and the lists at 0: part 1 reads index 0 and is 704 x 544, part 2 reads
  // index 1 and is 660 x 484. Both lists need an entry for every part.
  for (int i = 1; i <= partCount_; ++i) {
    const bool board = i == 1;
    auto part = std::make_shared<PicturePart>(
        e.files(), e.fonts(), e.renderer().pixelsPerUnit(),
        PicturePartDef{.maskId = i,
                       .basePicture = present(pic.originalImage[static_cast<size_t>(i) - 1]),
                       .width = board ? kBoardW : kPartW,
                       .height = board ? kBoardH : kPartH,
                       .maskPicture = present(pic.maskedImage[static_cast<size_t>(i) - 1])});
    part->id = "part_" + std::to_string(i);
    parts_->insert(part);
    pad_.addSurface(part);
  }
}

void DrawingCanvas::selectedDrawType(const std::string& tool) {
  pad_.setTool(tool);
}

void DrawingCanvas::saveImageToMemory() {
  saveToPhotoLibrary(context_, *this);
}

}  // namespace app
