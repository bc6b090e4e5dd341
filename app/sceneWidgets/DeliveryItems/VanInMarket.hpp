#pragma once
// The market van of the cargo counting: its picture, the door over its cargo opening, two wheels
// and, once it is asked to drive in, a row split of slots behind a door that slides open inside a
// clipping frame. Positions are in the van's frame (origin at its centre, y downwards).
//
// Bottom to top: the van, the static door, the wheels, the door frame, the slots with their bars,
// the loaded items. It reports "get_ans_img" when its door is open and "van_moved_out" as it
// starts to leave.

#include <functional>
#include <memory>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/widgets/Container.hpp"

namespace app {

struct WidgetContext;
struct Geometry;

struct VanSlot {
  std::shared_ptr<engine::Rect> square;         // invisible 80 x 80, anchored at its bottom middle
  std::shared_ptr<engine::Rect> partitionRect;  // null for the last of its row
  bool isAvailable = true;
};

struct VanInMarketDef {
  int totalNum = 5;
  PhaseCallback callBack{};
};

class VanInMarket : public WidgetGroup {
 public:
  static constexpr float kDoorW = 324, kDoorH = 214.5f, kGap = 20;

  static std::shared_ptr<VanInMarket> init(const WidgetContext& context, VanInMarketDef def);

  // The x of every slot, top row then bottom row, and the two base lines.
  static std::vector<float> slotXs(int n);
  static std::pair<int, int> rows(int n);
  static constexpr float kTopBase = -0.09f * kDoorH, kBottomBase = 0.39f * kDoorH - 10;

  void moveVanInScene(std::function<void()> arrived);
  void openVanDoor();
  void insertItemInVan(const ImageSpec& item, float slotX, float slotY);
  bool isAllItemsPlaced() const;
  void closeVanDoor();
  void moveVanOutOfScene();
  std::vector<VanSlot>& sendDropPositionData() { return slots_; }
  void rotateVanTyre(engine::Ms time = 1000, engine::Ms delay = 0, engine::Easing easing = {},
                     float angle = -720);
  void stop() override;

  const std::shared_ptr<engine::Image>& staticDoor() const { return staticDoor_; }
  const std::shared_ptr<engine::Container>& doorFrame() const { return doorFrame_; }
  const std::shared_ptr<engine::Image>& door() const { return door_; }
  const std::vector<std::shared_ptr<engine::Image>>& loaded() const { return loaded_; }

 private:
  VanInMarket(const WidgetContext& context, VanInMarketDef def);
  void getContainerWithDummyDoor();
  void objcetsAreaCalculations();
  void removeContainer();
  void report(const char* phase);
  void sfx(const char* key);

  const WidgetContext& context_;
  VanInMarketDef def_;
  std::shared_ptr<engine::Image> van_, staticDoor_, door_;
  std::vector<std::shared_ptr<engine::Image>> wheels_, loaded_;
  std::shared_ptr<engine::Container> doorFrame_;
  std::vector<VanSlot> slots_;
  float slotScale_ = 1;
};

}  // namespace app
