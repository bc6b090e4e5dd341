#pragma once
// The row of fruits on a cloud: n pictures of one fruit, 50 x 50 with 60 between centres, the
// row centred on the cloud. On a right answer fruit k flies into present boat k (left to right)
// and hides as it lands; each fruit flies at most once.

#include <functional>
#include <memory>
#include <vector>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct FruitsDef {
  int fruitsCount = 1;
  ImageSpec fruit{};  // the round's fruit
};

class CloudFruit : public WidgetGroup {
 public:
  CloudFruit(engine::Runtime& rt, const ImageSpec& picture);
  // Flies by (dx, dy) in 1200 ms (in-out sine), hides, then done; nothing after the first flight.
  void moveFruitsIntoBoat(float dx, float dy, std::function<void()> done = {});
  void stopFruitTrans();
  void stop() override;
  bool flown() const { return flown_; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

 private:
  std::shared_ptr<engine::Image> picture_;
  engine::TransitionHandle flight_;
  bool flown_ = false;
};

class Fruits : public WidgetGroup {
 public:
  static constexpr engine::Ms kFlight = 1200;
  static constexpr float kBoatOffsetX = -50;  // a fruit lands this far left of the bear's centre

  static std::shared_ptr<Fruits> init(const WidgetContext& context, FruitsDef def);

  // The fruit centres relative to the cloud.
  std::vector<engine::Point> getFruitPositions() const;
  // Fruit k flies to 50 left of boat k (content coordinates); the landing of the last calls done.
  void setFruitXYPos(const std::vector<engine::Point>& boats, std::function<void()> done);
  void stop() override;
  const std::vector<std::shared_ptr<CloudFruit>>& fruits() const { return fruits_; }

 private:
  Fruits(const WidgetContext& context, FruitsDef def);
  std::vector<std::shared_ptr<CloudFruit>> fruits_;
};

}  // namespace app
