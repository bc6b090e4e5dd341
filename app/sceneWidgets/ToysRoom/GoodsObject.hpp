#pragma once
// A toy of the toys room: its picture centred on its origin, made invisible (alpha 0) and tiny
// (scale 0.01) until the cupboard shows it. It remembers its shelf place, which never changes,
// and every move it makes is its own, so stopping it cancels them.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct GoodsObjectDef {
  std::string imagePath;
  float imageWidth = 100, imageHeight = 100;  // content units
};

class GoodsObject : public WidgetGroup {
 public:
  static constexpr float kFocusedScale = 1.3f;
  static constexpr engine::Ms kGrowTime = 240, kBackTime = 160, kCorrectTime = 200;

  static std::shared_ptr<GoodsObject> init(const WidgetContext& context, GoodsObjectDef def);

  int toyId = 0;                 // its position in the toys' list
  float startX = 0, startY = 0;  // its shelf place
  bool isFocus = false;

  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

  void setFocused();
  // Puts its centre on a content point.
  void setCurrentPosition(float contentX, float contentY);
  // Grows from 0.01 to 1 after the delay (in-out back), then done.
  void show(engine::Ms delay, std::function<void()> done);
  // Glides back to (x, y) in 160 ms while its scale returns to 1, then done.
  void moveBack(float px, float py, std::function<void()> done);
  // Glides onto (x, y) in 200 ms while its scale returns to 1, then done.
  void moveToCorrect(float px, float py, std::function<void()> done);
  // Out of sight and out of play: scripts and touches pass it by.
  void doHide();
  void stop() override;

 private:
  GoodsObject(const WidgetContext& context, GoodsObjectDef def);
  void glide(float px, float py, engine::Ms time, std::function<void()> done);
  std::shared_ptr<engine::Image> picture_;
  engine::TransitionHandle show_, move_;
};

}  // namespace app
