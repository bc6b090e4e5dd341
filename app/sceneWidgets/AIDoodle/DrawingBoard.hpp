#pragma once
// The sketch board of the AI doodle: one 756 x 576 surface (maskId 1) on which a child draws a
// black line sketch with the pen and the eraser (white paint), with undo, redo and clear, on the
// shared stroke technique (app/sceneWidgets/SketchSurface.hpp). The widget's origin is the
// board's centre; drawBoard builds the surface (the screen calls it when about to show).

#include <memory>
#include <optional>
#include <string>

#include "app/sceneWidgets/SketchSurface.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct WidgetContext;

struct DrawingBoardDef {
  float width = 756, height = 576;  // units
  float brushSize = 12;             // units
  std::string basePicture = "assets/ai_doodle/board/drawing_board.png";
  std::string maskPicture = "assets/ai_doodle/board/drawing_board_mask.png";
  std::string brush = "assets/ai_doodle/brush.png";
};

class DrawingBoard : public WidgetGroup {
 public:
  static constexpr const char* kId = "drawing_board";
  static constexpr int kSurface = 1;
  // Pen strokes longer than this many dabs count towards isDrawn; two are needed.
  static constexpr size_t kLongStrokeDabs = 40;

  // Needs the context's engine (files, pixel density, capture).
  static std::shared_ptr<DrawingBoard> init(const WidgetContext& context, DrawingBoardDef def = {});

  // Builds surface 1 at the origin with its stroke handler.
  void drawBoard();
  // kPenTool or kEraseTool; any other tool (or none) paints nothing.
  void selectedDrawType(const std::string& tool = "");
  void undo() { pad_.undo(); }
  void redo() { pad_.redo(); }
  // Removes the surface with its layers, builds a fresh one and empties both stacks; clearing
  // cannot be undone.
  void clearBoard();
  void removePreviousBoard() { pad_.removeSurface(kSurface); }
  // At least two pen strokes of more than 40 dabs on the undo stack.
  bool isDrawn() const;
  // Saves the board (every layer, clipped by the mask, parts off the screen included) as
  // "<epoch seconds>.png" in the documents folder and returns the name; nothing when the file
  // could not be written.
  std::optional<std::string> getDrawingImage();
  void draw(float x, float y, float size, const std::string& tool, engine::Color colour,
            engine::PaintLayer& layer) {
    pad_.draw(x, y, size, tool, colour, layer);
  }
  engine::Point getLatestXY() const { return {x, y}; }

  SketchPad& pad() { return pad_; }
  const SketchPad& pad() const { return pad_; }
  PicturePart* surface() const { return pad_.surface(kSurface); }

 private:
  DrawingBoard(const WidgetContext& context, DrawingBoardDef def);
  const WidgetContext& context_;
  DrawingBoardDef def_;
  SketchPad pad_;
};

}  // namespace app
