#pragma once
// An object of size matching: the round's object picture at one of the three sizes, centred on
// its own origin. While it waits to be picked it wobbles about the point where the wobble began.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

class Utility;
struct WidgetContext;

namespace SizeMatch {

struct ObjectImageDef {
  ImageSpec data;  // 250 x 250
};

class ObjectImage : public WidgetGroup {
 public:
  static std::shared_ptr<ObjectImage> init(const WidgetContext& context, ObjectImageDef def);

  // Grows to the scale in 500 ms after the delay (out-elastic); then onDone.
  void objectImgOnScreen(float scale, engine::Ms delay, std::function<void()> onDone);
  // Starts the wobble about where it stands now (a wobble under way is replaced): to a random
  // whole-number point within 25 units on each axis and back, 50 ms a unit each way, again and
  // again.
  void animateObject();
  void stopObjAnimation();
  bool wobbling() const { return wobbling_; }
  // Glides to the point in 300 ms; then onDone.
  void moveObjectBack(float px, float py, std::function<void()> onDone);
  // Glides to the point in 400 ms, calls onDone, sinks 110 units in 600 ms and hides.
  void objectInBasket(float px, float py, std::function<void()> onDone);
  void makeImageInvisible() { isVisible = false; }
  void stop() override;

  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  std::string tag;           // its size, from the moment it grows in
  bool isCompleted = false;  // it is in its basket

 private:
  ObjectImage(const WidgetContext& context, ObjectImageDef def);
  void wobbleFrom(float cx, float cy);
  Utility& utility_;
  std::shared_ptr<engine::Image> picture_;
  engine::TransitionHandle wobble_;
  bool wobbling_ = false;
};

}  // namespace SizeMatch
}  // namespace app
