#pragma once
// The colouring screen's pickers and toolbar.
//
// ColoursSelection: eight tinted swatches in two columns (odd indices on the right), swatch 1
// (red) selected with its tick. A touch that ends on a swatch, wherever it began, selects it and
// sends "updatedBrush" with its colour, also when it was selected already; swatches consume
// every touch they receive.
//
// BrushSelection: three markers (dab sizes 8, 16, 32) below the swatches, marker 1 selected and
// standing 20 units higher. A touch that ends on a marker selects it; markers consume every touch.
// Both pictures of every marker take the chosen colour.
//
// DrawingGame::DrawingToolbar: six ToolbarButtons (pen, fill, eraser, undo, redo, save). Pen, fill
// and eraser are one choice of three: pressing one that is not selected selects it alone and sends
// its event; pressing the selected one does nothing. Undo, redo and save send at every press.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/AIDoodle/DrawingToolbar.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct ColourSwatchRow {
  const char* colorLabel;
  engine::Color color;
  float x, y;  // relative to the picker's origin
};
inline constexpr std::array<ColourSwatchRow, 8> kColourSwatches{{
    {"red", {1, 0, 0, 1}, 72, -150},
    {"yellow", {1, 1, 0, 1}, -5, -150},
    {"green", {0, 1, 0, 1}, 72, -50},
    {"pink", {1, 0, 1, 1}, -5, -50},
    {"blue", {0.04f, 0.19f, 0.93f, 1}, 72, 50},
    {"orange", {0.98f, 0.46f, 0.15f, 1}, -5, 50},
    {"purple", {0.53f, 0.21f, 0.87f, 1}, 72, 150},
    {"brown", {0.68f, 0.43f, 0.03f, 1}, -5, 150},
}};

// "updatedBrush" carries the chosen colour.
struct ColourEvent : PhaseEvent {
  engine::Color color{1, 0, 0, 1};
};

struct ColoursSelectionDef {
  std::function<void(const ColourEvent&)> call_back;  // none: the events go nowhere
};

class ColoursSelection : public WidgetGroup {
 public:
  static constexpr const char* kId = "colours_selection";
  static constexpr const char* kUpdatedBrush = "updatedBrush";
  static constexpr const char* kSwatch = "assets/drawing_game/coloring_pages/colour_Circle.png";
  static constexpr const char* kTick = "assets/drawing_game/coloring_pages/tick.png";
  static constexpr float kSwatchSize = 65, kTickSize = 30;

  static std::shared_ptr<ColoursSelection> init(const WidgetContext& context, ColoursSelectionDef def = {});
  // Index 1 to 8; any other deselects all and sends nothing.
  void setNewSelectedColor(int index);
  // Red when none is selected.
  engine::Color getSelectedColor() const;
  int selectedIndex() const { return selected_; }
  bool tickShown(int index) const;

 private:
  ColoursSelection(const WidgetContext& context, ColoursSelectionDef def);
  ColoursSelectionDef def_;
  std::vector<std::shared_ptr<engine::Group>> swatches_;
  std::vector<std::shared_ptr<engine::Image>> ticks_;
  int selected_ = 0;
};

struct BrushMarkerRow {
  int index;
  const char* picture;
  float x;
  float brushSize;
};
inline constexpr std::array<BrushMarkerRow, 3> kBrushMarkers{{
    {1, "assets/drawing_game/coloring_pages/markers/marker_1.png", -15, 8},
    {2, "assets/drawing_game/coloring_pages/markers/marker_2.png", 30, 16},
    {3, "assets/drawing_game/coloring_pages/markers/marker_3.png", 75, 32},
}};

class BrushSelection : public WidgetGroup {
 public:
  static constexpr const char* kId = "brush_selection";
  static constexpr const char* kMarkerBack = "assets/drawing_game/coloring_pages/markers/marker_back.png";
  static constexpr float kY = 286, kRise = 20;

  static std::shared_ptr<BrushSelection> init(const WidgetContext& context);
  void setNewSelectedBrush(int index);
  // 8 when none is selected.
  float getSelectedBrush() const;
  // Red when none is given.
  void updateBrushColour(std::optional<engine::Color> colour);
  int selectedIndex() const { return selected_; }
  // The marker picture's y in its marker (0, or -20 while selected).
  float markerRise(int index) const;
  engine::Color markerTint(int index) const;

 private:
  explicit BrushSelection(const WidgetContext& context);
  struct Marker {
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Image> picture, back;
  };
  std::vector<Marker> markers_;
  int selected_ = 0;
};

namespace DrawingGame {

struct DrawingToolbarDef {
  ToolbarCallback call_back;  // required: one event per accepted press
};

class DrawingToolbar : public WidgetGroup {
 public:
  static constexpr const char* kId = "colouring_toolbar";
  static constexpr const char* kPen = "pen_btn";
  static constexpr const char* kFill = "fill_btn";
  static constexpr const char* kErase = "erase_btn";
  static constexpr const char* kUndo = "undo_btn";
  static constexpr const char* kRedo = "redo_btn";
  static constexpr const char* kSave = "save_btn";

  static std::shared_ptr<DrawingToolbar> init(const WidgetContext& context, DrawingToolbarDef def);
  ToolbarButton* button(const std::string& id) const;

 private:
  DrawingToolbar(const WidgetContext& context, DrawingToolbarDef def);
  void send(const char* phase, const char* operationType);
  void selectTool(const std::string& id);
  DrawingToolbarDef def_;
  std::vector<std::shared_ptr<ToolbarButton>> buttons_;
};

}  // namespace DrawingGame

}  // namespace app
