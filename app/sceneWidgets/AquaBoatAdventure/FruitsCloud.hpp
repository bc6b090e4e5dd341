#pragma once
// One cloud of the aqua boat: the cloud picture (carrying the cloud's id, "cloud_1" to
// "cloud_3") with its row of fruits over it. A touch that ends on the picture is taken by the
// cloud and reported with its fruit count, its fruits' centres (content coordinates) and its id;
// whether it counts is its owner's gate. On the right answer sixteen stars burst from it.

#include <functional>
#include <memory>
#include <vector>

#include "app/sceneWidgets/AquaBoatAdventure/Fruits.hpp"

namespace app {

using CloudTouch = std::function<void(int count, const std::vector<engine::Point>& fruits, int id)>;

struct FruitsCloudDef {
  int id = 1;
  int numOfFruits = 1;
  ImageSpec selectedFruit{};  // the round's fruit
  CloudTouch onCloudTouch{};
};

class FruitsCloud : public WidgetGroup {
 public:
  static constexpr const char* kCloud = "assets/aqua_boat_adventure/cloud.png";
  static constexpr const char* kStar = "assets/aqua_boat_adventure/star.png";
  static constexpr engine::Ms kDown = 800, kUpWait = 1000, kUp = 750, kStars = 500;

  static std::shared_ptr<FruitsCloud> init(const WidgetContext& context, FruitsCloudDef def);

  // Comes down to 0.5 _h - 50 (800 ms, in-out quad), then arrived(true).
  void moveCloudsToYPos(std::function<void(bool)> arrived);
  // Waits 1000 ms and goes up to -0.5 _h - 50 (750 ms), then done.
  void moveCloudToBackitsPos(std::function<void()> done = {});
  // The star burst, at most once.
  void starAnimationOnRightCloudTouch();
  // Star k of a ring: at the centre, flying `distance` out at k x 45 degrees, fading in 500 ms.
  void createStarsInPath(int k, float distance, float w, float h);
  void setFruitXYPos(const std::vector<engine::Point>& boats, std::function<void()> done);
  void stopTransition();
  void stopStarAnimation();
  void stop() override;

  int cloudId() const { return def_.id; }
  int numOfFruits() const { return def_.numOfFruits; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  const std::shared_ptr<Fruits>& fruits() const { return fruits_; }
  const std::vector<std::shared_ptr<engine::Image>>& stars() const { return stars_; }

 private:
  FruitsCloud(const WidgetContext& context, FruitsCloudDef def);
  const WidgetContext& context_;
  FruitsCloudDef def_;
  std::shared_ptr<engine::Image> picture_;
  std::shared_ptr<Fruits> fruits_;
  std::vector<std::shared_ptr<engine::Image>> stars_;
  std::vector<engine::TransitionHandle> starMoves_;
  engine::TransitionHandle move_;
  bool starBurstDone_ = false;
};

}  // namespace app
