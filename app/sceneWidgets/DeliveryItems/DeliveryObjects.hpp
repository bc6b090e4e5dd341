#pragma once
// A thing to load into the market van: its picture at the table's size, centred on its origin,
// and its number among the items of a visit. It grows in from almost nothing with a pop, and flies
// back to the board when it was dropped where no free slot was.

#include <functional>
#include <memory>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct DeliveryObjectsDef {
  ImageSpec data;
  int id = 0;  // 1 to n
};

class DeliveryObjects : public WidgetGroup {
 public:
  static constexpr float kRestScale = 1.2f;
  static std::shared_ptr<DeliveryObjects> init(const WidgetContext& context, DeliveryObjectsDef def);

  int itemId() const { return def_.id; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

  // After the delay the item grows to its rest scale (300 ms, out-back) with "pop_1" as it
  // starts; then done.
  void spawnItem(engine::Ms delay, std::function<void()> done);
  // Back to (x, y) in 200 ms; then done.
  void moveItemBack(float x, float y, std::function<void()> done);

 private:
  DeliveryObjects(const WidgetContext& context, DeliveryObjectsDef def);
  const WidgetContext& context_;
  DeliveryObjectsDef def_;
  std::shared_ptr<engine::Image> picture_;
};

// One of the nine counts shown over a loaded item: the numbers jigsaw's finished picture of that
// number, hidden at scale 0.01 until it is shown.
class NumberObject : public WidgetGroup {
 public:
  static std::shared_ptr<NumberObject> init(const WidgetContext& context, int count);

  int count() const { return count_; }
  // Grows to 1.5 over 1800 ms, fading out over its last 600; "number_<c>" is spoken 600 ms in;
  // at the end it is hidden and done runs.
  void showCurrNumObj(std::function<void()> done);
  void stopNumberAnim() { tasks().cancelAll(); }
  void stop() override { stopNumberAnim(); }

  static std::string picturePath(int count);

 private:
  NumberObject(const WidgetContext& context, int count);
  const WidgetContext& context_;
  int count_;
};

}  // namespace app
