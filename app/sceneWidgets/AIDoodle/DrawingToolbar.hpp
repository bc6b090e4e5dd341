#pragma once
// The column of six buttons beside the sketch board (history, pen, eraser, undo, redo, clear).
// It only reports which button was pressed; of the pen and the eraser exactly one is selected,
// shows a tick, and does nothing when pressed again. The toolbar's origin is the middle of the
// column.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

// A toolbar press: phase names the button, operationType the tool ("" for history).
struct ToolbarEvent : PhaseEvent {
  std::string operationType;
};
using ToolbarCallback = std::function<void(const ToolbarEvent&)>;

struct ToolbarButtonDef {
  std::string name;  // the button picture
  float width = 70, height = 70;
  float x = 0, y = 0;  // the picture's centre in the toolbar
  std::string id;
  std::function<void()> listener;  // a press of the unselected button
  bool isSelected = false;
  bool isTickButton = false;
  std::string tick = "assets/ai_doodle/tick.png";  // shown at tickSize x tickSize
  float tickSize = 30;
};

// One button picture and, while shown, its tick over the lower right corner.
class ToolbarButton : public engine::Group {
 public:
  explicit ToolbarButton(ToolbarButtonDef def);
  // Sets the state without redrawing.
  void setSelected(bool on) { selected_ = on; }
  bool selected() const { return selected_; }
  // Shows the tick when selected and a tick button, removes it otherwise.
  void reloadState();
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  bool tickShown() const { return tick_ != nullptr; }

 private:
  ToolbarButtonDef def_;
  bool selected_;
  std::shared_ptr<engine::Image> picture_;
  std::shared_ptr<engine::Image> tick_;
};

struct DrawingToolbarDef {
  ToolbarCallback call_back;  // required: one event per accepted press
};

class DrawingToolbar : public WidgetGroup {
 public:
  static constexpr const char* kId = "drawing_toolbar";
  // The phases sent.
  static constexpr const char* kHistory = "history_btn";
  static constexpr const char* kPen = "pen_btn";
  static constexpr const char* kErase = "erase_btn";
  static constexpr const char* kUndo = "undo_btn";
  static constexpr const char* kRedo = "redo_btn";
  static constexpr const char* kClear = "clear_btn";

  static std::shared_ptr<DrawingToolbar> init(const WidgetContext& context, DrawingToolbarDef def);
  ToolbarButton* button(const std::string& id) const;

 private:
  DrawingToolbar(const WidgetContext& context, DrawingToolbarDef def);
  void send(const char* phase, const char* operationType);
  void selectTool(const std::string& selectedId, const std::string& otherId);
  DrawingToolbarDef def_;
  std::vector<std::shared_ptr<ToolbarButton>> buttons_;
};

}  // namespace app
