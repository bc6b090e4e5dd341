#pragma once
// A fish of the fish adventure: its picture (facing right as drawn) centred on its origin, its
// colour as the match key and its colour word. It swims from one random point to the next,
// mirrored while it swims to the left, until it is picked up; every move it makes belongs to it.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct FishDef {
  ImageSpec data;          // the record's questionImg, 150 x 86
  std::string tag{};       // the colour
  std::string voiceKey{};  // "color_<colour>"
};

class Fish : public WidgetGroup {
 public:
  static std::shared_ptr<Fish> init(const WidgetContext& context, FishDef def);

  const std::string& tag() const { return def_.tag; }
  const std::string& voiceKey() const { return def_.voiceKey; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  bool isCompleted = false;
  // +1 shown as drawn, -1 mirrored: which way it swims now.
  float facing() const { return xScale < 0 ? -1.0f : 1.0f; }

  // Grows in from 0.01 after the delay (1000 ms, in-out-elastic), then calls done.
  void getFishOnScreen(engine::Ms delay, std::function<void()> done);
  // Swims to a random point of the water and on to the next, until stopped.
  void animateFish();
  void stopCFishAnimation();
  // Rises to 170 above the basket's bottom middle (500 ms), then sinks to 75 above it (900 ms),
  // hidden at the end. `sinking` runs as the sinking starts.
  void moveFishInBasket(float bx, float by, std::function<void()> sinking);
  // Back to where it was picked up (200 ms), then done.
  void sendFishBackPosition(float x, float y, std::function<void()> done);
  void makeFishInvisible() { isVisible = false; }

 private:
  Fish(const WidgetContext& context, FishDef def);
  const WidgetContext& context_;
  FishDef def_;
  std::shared_ptr<engine::Image> picture_;
  engine::TransitionHandle swim_;
};

}  // namespace app
