#pragma once
// The colouring canvas: one picture cut in advance into parts, each a drawing surface
// (PicturePart) with its own mask, under the picture's outline. The child paints inside a part with
// the pen, paints white with the eraser, or colours the whole part at once with the fill (not a
// flood fill: the regions are the parts). A touch belongs to the topmost part whose mask is white
// under it, for the whole touch, so a stroke never colours outside the part where it began. One
// undo stack serves every part. The stroke technique is the sketch board's
// (app/sceneWidgets/SketchSurface.hpp); the colour and the dab size are asked of the screen's
// pickers at every touch event.
//
// The widget's origin is the centre of the picture; part 1, the background board, is 704 x 544,
// the others and the outline 660 x 484.

#include <functional>
#include <memory>
#include <optional>

#include "app/sceneWidgets/DrawingGame/DrawingData.hpp"
#include "app/sceneWidgets/SketchSurface.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct WidgetContext;

struct DrawingCanvasDef {
  ColouringPicture cSelectedLevelData;  // the picture to colour; empty: the outline placeholder alone
  std::function<std::optional<engine::Color>()> selectedColor;  // nothing: red
  std::function<std::optional<float>()> selectedBrush;          // dab size, units; nothing: 8
};

class DrawingCanvas : public WidgetGroup {
 public:
  static constexpr const char* kId = "drawing_canvas";
  static constexpr const char* kBrush = "assets/drawing_game/coloring_pages/brush.png";
  static constexpr float kBoardW = 704, kBoardH = 544;  // part 1
  static constexpr float kPartW = 660, kPartH = 484;    // the other parts and the outline
  static constexpr float kDefaultSize = 8;
  static constexpr engine::Color kDefaultColour{1, 0, 0, 1};

  // Needs the context's engine (files, pixel density, capture) and, to save, its platform.
  static std::shared_ptr<DrawingCanvas> init(const WidgetContext& context, DrawingCanvasDef def = {});

  // Builds the outline and the parts (part i + 1 above part i), each registered under maskId i.
  void drawImage();
  // kPenTool, kFillTool or kEraseTool; any other (or none) paints nothing, though a touch-down
  // still empties redo.
  void selectedDrawType(const std::string& tool = "");
  void undo() { pad_.undo(); }
  void redo() { pad_.redo(); }
  // The photo-library save of what the canvas shows: the parts and the outline, nothing around them.
  void saveImageToMemory();
  void draw(float x, float y, float size, const std::string& tool, engine::Color colour,
            engine::PaintLayer& layer) {
    pad_.draw(x, y, size, tool, colour, layer);
  }
  engine::Point getLatestXY() const { return {x, y}; }

  SketchPad& pad() { return pad_; }
  const SketchPad& pad() const { return pad_; }
  PicturePart* part(int maskId) const { return pad_.surface(maskId); }
  int partCount() const { return partCount_; }
  engine::Image* outline() const { return outline_.get(); }

 private:
  DrawingCanvas(const WidgetContext& context, DrawingCanvasDef def);
  std::string present(const std::string& path) const;

  const WidgetContext& context_;
  DrawingCanvasDef def_;
  SketchPad pad_;
  std::shared_ptr<engine::Group> parts_, above_;
  std::shared_ptr<engine::Image> outline_;
  int partCount_ = 0;
};

}  // namespace app
