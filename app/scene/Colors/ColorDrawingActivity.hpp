#pragma once
// "scene.Colors.ColorDrawingActivity": the colouring screen. The picture of the current level on
// the colouring canvas, eight colour swatches, three dab sizes and the six-button toolbar, in the
// activity form without rounds: it never advances the level, plays no sound and is left only
// through its home button, back to the picture list. Every visit builds it anew, blank, red, size
// 8, pen.

#include <memory>

#include "app/scene/ActivityScene.hpp"

namespace app {

class DrawingCanvas;
class ColoursSelection;
class BrushSelection;
namespace DrawingGame {
class DrawingToolbar;
}

class ColorDrawingActivity : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.Colors.ColorDrawingActivity";
  static constexpr const char* kBackground = "assets/drawing_game/background.jpg";
  static constexpr const char* kFrame = "assets/drawing_game/drawing_board.png";

  explicit ColorDrawingActivity(Services& services);

  DrawingCanvas* canvas() const { return canvas_.get(); }
  ColoursSelection* colours() const { return colours_.get(); }
  BrushSelection* brushes() const { return brushes_.get(); }
  DrawingGame::DrawingToolbar* toolbar() const { return toolbar_.get(); }

 protected:
  void buildContent(const engine::SceneOptions& options) override;

 private:
  void onEvent(const std::string& phase, const std::string& operationType, const engine::Color* colour);

  std::shared_ptr<DrawingCanvas> canvas_;
  std::shared_ptr<ColoursSelection> colours_;
  std::shared_ptr<BrushSelection> brushes_;
  std::shared_ptr<DrawingGame::DrawingToolbar> toolbar_;
};

}  // namespace app
