/*
 * Builds three independent controls from constant tables: colour swatches, brush markers and a
 * toolbar. Each keeps its own selection and updates its pictures itself when a touch or press
 * arrives. The colour picker and the toolbar then report through an optional callback, whereas the
 * brush picker reports nothing and has to be asked for its size. Nothing here links the pickers,
 * so the owner must pass a newly chosen colour to updateBrushColour for the markers to follow it.
 */
#include "app/sceneWidgets/DrawingGame/Pickers.hpp"

#include "app/sceneWidgets/SketchSurface.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/input/Touch.hpp"

namespace app {

// --- colours ---

ColoursSelection::ColoursSelection(const WidgetContext& context, ColoursSelectionDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  id = kId;
  for (size_t i = 0; i < kColourSwatches.size(); ++i) {
    const ColourSwatchRow& row = kColourSwatches[i];
    auto swatch = engine::make<engine::Group>(this);
    swatch->id = std::string("swatch_") + row.colorLabel;
    swatch->setPosition(row.x, row.y);
    auto circle = engine::make<engine::Image>(swatch.get(), kSwatch, kSwatchSize, kSwatchSize);
    circle->tint = row.color;
    auto tick = engine::make<engine::Image>(swatch.get(), kTick, kTickSize, kTickSize);
    // Puts the tick near the swatch's corner: 65 / 2 - 12 is 20.5 units from the centre on both
    // axes.
    tick->setPosition(kSwatchSize / 2 - 12, kSwatchSize / 2 - 12);
    tick->isVisible = false;
    // Selection counts from 1, leaving 0 to mean that nothing is selected; the vectors are read at
    // index - 1.
    const int index = static_cast<int>(i) + 1;
    // A touch that ends on the swatch chooses it, wherever it began.
    swatch->addTouchListener([this, index](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchEvent::Ended) setNewSelectedColor(index);
      return true;
    });
    swatches_.push_back(swatch);
    ticks_.push_back(tick);
  }
  // Red is chosen at start; nothing is sent.
  selected_ = 1;
  // Set directly instead of through setNewSelectedColor, which would call the callback during
  // construction.
  ticks_[0]->isVisible = true;
}

std::shared_ptr<ColoursSelection> ColoursSelection::init(const WidgetContext& context,
                                                         ColoursSelectionDef def) {
  return std::shared_ptr<ColoursSelection>(new ColoursSelection(context, std::move(def)));
}

void ColoursSelection::setNewSelectedColor(int index) {
  // All ticks are cleared before the range check, so an index out of range leaves none showing.
  for (auto& t : ticks_) t->isVisible = false;
  if (index < 1 || index > static_cast<int>(kColourSwatches.size())) {
    selected_ = 0;
    return;
  }
  // The selection and tick change before the callback runs, so a handler that calls
  // getSelectedColor already gets the new colour.
  selected_ = index;
  ticks_[static_cast<size_t>(index) - 1]->isVisible = true;
  if (!def_.call_back) return;
  ColourEvent e;
  e.phase = kUpdatedBrush;
  e.target = this;
  e.color = kColourSwatches[static_cast<size_t>(index) - 1].color;
  def_.call_back(e);
}

engine::Color ColoursSelection::getSelectedColor() const {
  if (selected_ < 1) return {1, 0, 0, 1};
  return kColourSwatches[static_cast<size_t>(selected_) - 1].color;
}

bool ColoursSelection::tickShown(int index) const {
  return index >= 1 && index <= static_cast<int>(ticks_.size()) &&
         ticks_[static_cast<size_t>(index) - 1]->isVisible;
}

// --- brushes ---

BrushSelection::BrushSelection(const WidgetContext& context) : WidgetGroup(context.runtime) {
  id = kId;
  for (const BrushMarkerRow& row : kBrushMarkers) {
    Marker m;
    m.group = engine::make<engine::Group>(this);
    // The id is named after the dab size, not the index: marker_8, marker_16 and marker_32.
    m.group->id = "marker_" + std::to_string(static_cast<int>(row.brushSize));
    m.group->setPosition(row.x, kY);
    m.picture = engine::make<engine::Image>(m.group.get(), row.picture, 40, 120);
    m.back = engine::make<engine::Image>(m.group.get(), kMarkerBack, 40, 80);
    m.back->setPosition(0, 30);
    // row.index must equal the row's position plus 1, because setNewSelectedBrush compares the
    // selection with positions in markers_.
    const int index = row.index;
    m.group->addTouchListener([this, index](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchEvent::Ended) setNewSelectedBrush(index);
      return true;
    });
    markers_.push_back(m);
  }
  // Has to follow the loop: the range check uses markers_.size(), so with no markers yet index 1
  // would count as no selection.
  setNewSelectedBrush(1);
  updateBrushColour(std::nullopt);
}

std::shared_ptr<BrushSelection> BrushSelection::init(const WidgetContext& context) {
  return std::shared_ptr<BrushSelection>(new BrushSelection(context));
}

// Stores 0 for an index out of range, then sets the height of every marker picture in one pass.
// Index 2 puts the second picture at y -20 and the other two at 0; an invalid index lowers all
// three. Only the front picture moves, while the marker's group and back picture stay in place.
void BrushSelection::setNewSelectedBrush(int index) {
  selected_ = index >= 1 && index <= static_cast<int>(markers_.size()) ? index : 0;
  for (size_t i = 0; i < markers_.size(); ++i)
    markers_[i].picture->y = static_cast<int>(i) + 1 == selected_ ? -kRise : 0;
}

float BrushSelection::getSelectedBrush() const {
  if (selected_ < 1) return 8;
  return kBrushMarkers[static_cast<size_t>(selected_) - 1].brushSize;
}

// Tints all the markers, not just the selected one, so a later change of brush needs no new tint.
void BrushSelection::updateBrushColour(std::optional<engine::Color> colour) {
  const engine::Color c = colour.value_or(engine::Color{1, 0, 0, 1});
  for (auto& m : markers_) {
    m.picture->tint = c;
    m.back->tint = c;
  }
}

float BrushSelection::markerRise(int index) const {
  if (index < 1 || index > static_cast<int>(markers_.size())) return 0;
  return markers_[static_cast<size_t>(index) - 1].picture->y;
}

engine::Color BrushSelection::markerTint(int index) const {
  if (index < 1 || index > static_cast<int>(markers_.size())) return {};
  return markers_[static_cast<size_t>(index) - 1].picture->tint;
}

// --- toolbar ---

namespace DrawingGame {

namespace {
constexpr const char* kButtons = "assets/drawing_game/coloring_pages/buttons/";
constexpr const char* kTick = "assets/drawing_game/coloring_pages/tick.png";
// The buttons that exclude one another. selectTool walks this list, so a further tool has to be
// added here as well as to the rows below.
constexpr const char* kTools[] = {kPenTool, kFillTool, kEraseTool};
}  // namespace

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
  // Makes the press handler of a tool button: it moves the selection first and then sends, so the
  // callback finds the ticks already up to date. The two pointers are captured as they are, which
  // needs strings that outlive the toolbar, as the constants passed here do.
  auto tool = [this](const char* toolId, const char* phase) {
    return [this, toolId, phase] {
      selectTool(toolId);
      send(phase, toolId);
    };
  };
  // Rows are 70 units apart, centred on the origin from -175 to 175. A tool's id doubles as its
  // operationType, but undo, redo and save use a separate operationType: the button "undo" sends
  // phase "undo_btn" with "undo_tool".
  const Row rows[] = {
      {"pen_btn.png", kPenTool, -175, true, true, tool(kPenTool, kPen)},
      {"fill_btn.png", kFillTool, -105, true, false, tool(kFillTool, kFill)},
      {"eraser_btn.png", kEraseTool, -35, true, false, tool(kEraseTool, kErase)},
      {"undo_btn.png", "undo", 35, false, false, [this] { send(kUndo, "undo_tool"); }},
      {"redo_btn.png", "redo", 105, false, false, [this] { send(kRedo, "redo_tool"); }},
      {"save_btn.png", "save", 175, false, false, [this] { send(kSave, "save_tool"); }},
  };
  for (const Row& r : rows) {
    auto b = std::make_shared<ToolbarButton>(ToolbarButtonDef{.name = std::string(kButtons) + r.picture,
                                                              .width = 60,
                                                              .height = 60,
                                                              .x = 0,
                                                              .y = r.y,
                                                              .id = r.id,
                                                              .listener = r.press,
                                                              .isSelected = r.selected,
                                                              .isTickButton = r.tick,
                                                              .tick = kTick,
                                                              .tickSize = 30});
    insert(b);
    buttons_.push_back(b);
  }
}

std::shared_ptr<DrawingToolbar> DrawingToolbar::init(const WidgetContext& context, DrawingToolbarDef def) {
  return std::shared_ptr<DrawingToolbar>(new DrawingToolbar(context, std::move(def)));
}

// Matches the id of the button's picture and returns null when none has it. The pointer stays
// owned by buttons_.
ToolbarButton* DrawingToolbar::button(const std::string& id) const {
  for (const auto& b : buttons_)
    if (b->picture()->id == id) return b.get();
  return nullptr;
}

// Choosing the fill sets pen false, fill true and eraser false. Undo, redo and save are not
// touched, and an id outside kTools deselects all three tools.
void DrawingToolbar::selectTool(const std::string& selectedId) {
  for (const char* t : kTools) {
    if (ToolbarButton* b = button(t)) {
      // The flag is set first so that reloadState works from the new value.
      b->setSelected(selectedId == t);
      b->reloadState();
    }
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

}  // namespace DrawingGame

}  // namespace app
