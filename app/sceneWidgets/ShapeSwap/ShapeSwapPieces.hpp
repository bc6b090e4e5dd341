#pragma once
// Shape swap's pieces: the bus with its two tyres, a window shape (the target) and a big shape
// (the piece the child drags). Each keeps its own animations, which its stop ends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

// The bus picture (800 x 302) centred on the origin, its tyres drawn over it.
class ShapeSwapBus : public WidgetGroup {
 public:
  static constexpr const char* kPicture = "assets/shape_swap/bus.png";
  static constexpr const char* kTyre = "assets/shape_swap/tyre.png";
  static std::shared_ptr<ShapeSwapBus> init(const WidgetContext& context);
  // Both tyres turn to the absolute angle in 2000 ms.
  void rotateTyre(float degrees = 720);
  const std::vector<std::shared_ptr<engine::Image>>& tyres() const { return tyres_; }

 private:
  explicit ShapeSwapBus(const WidgetContext& context);
  std::vector<std::shared_ptr<engine::Image>> tyres_;
};

struct ShapesQuestionDef {
  ImageSpec data;  // the record's questionImg, 74 x 74
  int index = 0;   // the record's position, from 1
};

// A window shape: built see-through at scale 0.01.
class ShapesQuestion : public WidgetGroup {
 public:
  static std::shared_ptr<ShapesQuestion> init(const WidgetContext& context, ShapesQuestionDef def);
  int index() const { return def_.index; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  // Alpha 1 at once; after the delay from 0.01 to 1 in 320 ms (out-elastic); then done.
  void showQuestion(engine::Ms delay, std::function<void()> done);
  // 600 ms on, then to alpha 0 in 100 ms (in-out-quad); then done.
  void disapperQuestion(std::function<void()> done);

 private:
  ShapesQuestion(const WidgetContext& context, ShapesQuestionDef def);
  ShapesQuestionDef def_;
  std::shared_ptr<engine::Image> picture_;
};

struct ShapesAnswerDef {
  std::string imagePath;
  float imageWidth = 120, imageHeight = 120;
  int cAnsImgindex = 0;  // the record's position: the match key
  std::string voiceKey{};
};

class ShapesAnswer : public WidgetGroup {
 public:
  static std::shared_ptr<ShapesAnswer> init(const WidgetContext& context, ShapesAnswerDef def);
  int cAnsImgindex() const { return def_.cAnsImgindex; }
  const std::string& voiceKey() const { return def_.voiceKey; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  int index = 0;  // the board place it occupies, 1 to 3; 0 while it waits

  // After the delay to (board x - 165 + offset, board y - 3) in 500 ms; then done.
  void moveQuestionOnBoard(float boardX, float boardY, float offset, engine::Ms delay,
                           std::function<void()> start, std::function<void()> done);
  // To the point in 500 ms.
  void moveRemainingQuestionOnBoard(float px, float py);
  // To the point in 200 ms while the scale returns to 1; then done.
  void moveBack(float px, float py, std::function<void()> done);

 private:
  ShapesAnswer(const WidgetContext& context, ShapesAnswerDef def);
  ShapesAnswerDef def_;
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace app
