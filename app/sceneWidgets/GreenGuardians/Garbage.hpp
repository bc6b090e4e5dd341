#pragma once
// A waste item of the green guardians: its picture centred on the item's origin, its type's name
// as its tag. It hops in from a side, is dragged into a bin, flies back when it is dropped wrong,
// and sinks out of sight when it is dropped right.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {
struct WidgetContext;
struct Geometry;
}  // namespace app

namespace app::greenguardians {

struct GarbageDef {
  ImageSpec data;     // 150 x 150
  std::string tag{};  // the type's name
};

class Garbage : public WidgetGroup {
 public:
  static constexpr float kHopTop = 100;  // the hop's y, in the controller's frame
  static std::shared_ptr<Garbage> init(const WidgetContext& context, GarbageDef def);

  const std::string& tag() const { return def_.tag; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  float pictureHeight() const { return def_.data.height; }

  float startX = 0, startY = 0;  // where the current drag began
  bool isFocus = false;
  bool sorted = false;  // sunk into its bin: it takes no further part in the round

  // After the delay: slides to innerX in 300 ms (linear) with a hop to y 100 and back in the same
  // time; then squashes (y-scale 0.9 and back, 150 ms each, in-out sine); then done.
  void moveGarbageImg(engine::Ms delay, float innerX, std::function<void()> done);
  // Inside the clip container: after 150 ms rises to -0.25 of its height (450 ms, in-out sine),
  // then falls to basketY + 75 (400 ms, in-out sine), below the container's lower edge; then done.
  void moveGarbageIntoBasket(float basketY, std::function<void()> done);
  // Flies back to (x, y) in 200 ms, linearly; then done.
  void moveGarbageBack(float x, float y, std::function<void()> done);
  void setScale(float s = 1) { xScale = yScale = s; }
  // Puts the item's centre on a screen point (the controller sits at the screen centre).
  void setCurrentPosition(float screenX, float screenY);
  void stopGrabageTrans() { tasks().cancelAll(); }
  void stop() override { stopGrabageTrans(); }

 private:
  Garbage(const WidgetContext& context, GarbageDef def);
  const Geometry& geometry_;
  GarbageDef def_;
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace app::greenguardians
