/*
 * Builds the colouring screen and routes what its widgets report. buildContent looks up the
 * current level's picture, makes the two pickers, the canvas and the toolbar and puts them in
 * place. From then on colour and toolbar events meet in onEvent, which turns a phase into a canvas
 * call or a recolouring of the brushes. Colour and brush size travel the other way: the canvas
 * gets callbacks through which it can read the pickers' present choice.
 */
#include "app/scene/Colors/ColorDrawingActivity.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/DrawingGame/DrawingCanvas.hpp"
#include "app/sceneWidgets/DrawingGame/DrawingData.hpp"
#include "app/sceneWidgets/DrawingGame/Pickers.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"

namespace app {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.background = ColorDrawingActivity::kBackground;
  p.contentStarts = ContentStart::OnCreate;
  // Back to the picture list, the activity's level map.
  p.home = HomeAction::GameplayBackScene;
  return p;
}
}  // namespace

ColorDrawingActivity::ColorDrawingActivity(Services& services) : ActivityScene(services, form()) {}

void ColorDrawingActivity::buildContent(const engine::SceneOptions&) {
  Services& s = services();
  const Geometry& geo = s.geometry;
  const WidgetContext& ctx = *s.widgets;
  GamePtr game = s.GameController->getCurrentGame();
  // Stays as default-made when there is no current game or the table has no row for the level; the
  // canvas is built with it all the same.
  ColouringPicture picture;
  if (game)
    if (auto row = DrawingData::row(DrawingData::load(s.engine.files()), game->getCurrentLevel()))
      picture = *row;

  auto frame = engine::make<engine::Image>(&content(), kFrame, 960, 564);
  frame->id = "drawing_frame";
  frame->setPosition(geo._w, geo._h);

  // The pickers are made first so that the canvas can ask them; they are stacked above it.
  colours_ = ColoursSelection::init(
      ctx, {.call_back = [this](const ColourEvent& e) { onEvent(e.phase, "", &e.color); }});
  brushes_ = BrushSelection::init(ctx);
  // The canvas callbacks hold the pickers weakly, so they don't prolong their lives; once a picker
  // is gone its callback answers nullopt.
  std::weak_ptr<ColoursSelection> colours = colours_;
  std::weak_ptr<BrushSelection> brushes = brushes_;
  canvas_ = DrawingCanvas::init(ctx, {.cSelectedLevelData = picture,
                                      .selectedColor = [colours]() -> std::optional<engine::Color> {
                                        if (auto c = colours.lock()) return c->getSelectedColor();
                                        return std::nullopt;
                                      },
                                      .selectedBrush = [brushes]() -> std::optional<float> {
                                        if (auto b = brushes.lock()) return b->getSelectedBrush();
                                        return std::nullopt;
                                      }});
  canvas_->setPosition(geo._w - 40, geo._h);
  addWidget(canvas_);
  canvas_->drawImage();

  colours_->setPosition(geo._w + 360, geo._h - 60);
  addWidget(colours_);
  toolbar_ = DrawingGame::DrawingToolbar::init(
      ctx, {.call_back = [this](const ToolbarEvent& e) { onEvent(e.phase, e.operationType, nullptr); }});
  toolbar_->setPosition(geo._w - 435, geo._h);
  addWidget(toolbar_);
  brushes_->setPosition(geo._w + 362, geo._h - 77);
  addWidget(brushes_);
}

// The colour picker sends an empty operationType and its colour, the toolbar its operationType and
// a null colour. A phase that matches no branch is ignored.
void ColorDrawingActivity::onEvent(const std::string& phase, const std::string& operationType,
                                   const engine::Color* colour) {
  using Bar = DrawingGame::DrawingToolbar;
  // The colour picker receives its callback before the canvas exists, so an event raised that
  // early ends here.
  if (!canvas_) return;
  if (phase == Bar::kPen || phase == Bar::kFill || phase == Bar::kErase) {
    canvas_->selectedDrawType(operationType);
  } else if (phase == Bar::kUndo) {
    canvas_->undo();
  } else if (phase == Bar::kRedo) {
    canvas_->redo();
  } else if (phase == Bar::kSave) {
    canvas_->saveImageToMemory();
  } else if (phase == ColoursSelection::kUpdatedBrush && brushes_) {
    // The pointer leads into the event being handled, so the colour is copied into the optional;
    // null becomes nullopt.
    brushes_->updateBrushColour(colour ? std::optional<engine::Color>(*colour) : std::nullopt);
  }
}

}  // namespace app
