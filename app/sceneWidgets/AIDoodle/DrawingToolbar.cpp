/*
 * Builds six picture buttons from a table and turns an accepted press into one callback event. A
 * touch runs the button's listener, which for the pen and the eraser first moves the selection and
 * its tick, then goes through send to the owner's callback. The selection is stored in the buttons
 * themselves, and selectTool keeps the pen and the eraser opposite.
 */
#include "app/sceneWidgets/AIDoodle/DrawingToolbar.hpp"

#include "app/sceneWidgets/SketchSurface.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

// selected_ is read from def_, which must be declared first, as the parameter has already been
// moved from.
ToolbarButton::ToolbarButton(ToolbarButtonDef def) : def_(std::move(def)), selected_(def_.isSelected) {
  id = def_.id + "_button";
  picture_ = engine::make<engine::Image>(this, def_.name, def_.width, def_.height);
  picture_->id = def_.id;
  picture_->setPosition(def_.x, def_.y);
  // A press is a touch that ends over the picture, wherever it began; it is not consumed.
  picture_->addTouchListener([this](const engine::TouchEvent& e) {
    // A selected tool ignores the press; history, undo, redo and clear are not selected by the
    // toolbar, so they answer each time.
    if (e.phase == engine::TouchEvent::Ended && !selected_ && def_.listener) def_.listener();
    return false;
  });
  reloadState();
}

void ToolbarButton::reloadState() {
  if (selected_ && def_.isTickButton) {
    // Repeated calls while selected keep the one tick instead of stacking a second.
    if (tick_) return;
    tick_ = engine::make<engine::Image>(this, def_.tick, def_.tickSize, def_.tickSize);
    tick_->id = def_.id + "_tick";
    // For a 70 x 70 picture the tick's centre lies 35 - 12 = 23 units right of and below the
    // picture's centre.
    tick_->setPosition(def_.x + def_.width / 2 - 12, def_.y + def_.height / 2 - 12);
  } else if (tick_) {
    tick_->removeSelf();
    tick_.reset();
  }
}

DrawingToolbar::DrawingToolbar(const WidgetContext& context, DrawingToolbarDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  id = kId;
  struct Row {
    const char* picture;
    const char* id;
    float y;
    bool tick, selected;
    std::function<void()> press;
  };
  const Row rows[] = {
      {"history_btn.png", "history", -250, false, false, [this] { send(kHistory, ""); }},
      {"pen_btn.png", kPenTool, -70, true, true,
       [this] {
         // The selection changes before the event is sent, so the callback already sees the pen as
         // selected.
         selectTool(kPenTool, kEraseTool);
         send(kPen, kPenTool);
       }},
      {"eraser_btn.png", kEraseTool, 10, true, false,
       [this] {
         selectTool(kEraseTool, kPenTool);
         send(kErase, kEraseTool);
       }},
      {"undo_btn.png", "undo", 90, false, false, [this] { send(kUndo, "undo_tool"); }},
      {"redo_btn.png", "redo", 170, false, false, [this] { send(kRedo, "redo_tool"); }},
      {"clear_btn.png", "clear", 250, false, false, [this] { send(kClear, "clear_tool"); }},
  };
  for (const Row& r : rows) {
    auto b = std::make_shared<ToolbarButton>(
        ToolbarButtonDef{.name = std::string("assets/ai_doodle/buttons/") + r.picture,
                         .x = 0,
                         .y = r.y,
                         .id = r.id,
                         .listener = r.press,
                         .isSelected = r.selected,
                         .isTickButton = r.tick});
    insert(b);
    buttons_.push_back(b);
  }
}

std::shared_ptr<DrawingToolbar> DrawingToolbar::init(const WidgetContext& context, DrawingToolbarDef def) {
  return std::shared_ptr<DrawingToolbar>(new DrawingToolbar(context, std::move(def)));
}

ToolbarButton* DrawingToolbar::button(const std::string& id) const {
  // The match is on the picture's id, such as kPenTool; the button's own id has "_button"
  // appended.
  for (const auto& b : buttons_)
    if (b->picture()->id == id) return b.get();
  return nullptr;
}

void DrawingToolbar::selectTool(const std::string& selectedId, const std::string& otherId) {
  if (ToolbarButton* other = button(otherId)) {
    other->setSelected(false);
    other->reloadState();
  }
  if (ToolbarButton* sel = button(selectedId)) {
    sel->setSelected(true);
    sel->reloadState();
  }
}

void DrawingToolbar::send(const char* phase, const char* operationType) {
  if (!def_.call_back) return;
  ToolbarEvent e;
  e.phase = phase;
  e.target = this;
  e.operationType = operationType;
  def_.call_back(e);
}

}  // namespace app
