#pragma once
// The three clouds of an aqua boat round, rebuilt for every round: their fruit counts are a
// random order of 1, 2 and 3 over the centre, right and left places, and all show one fruit
// drawn for the round. The clouds hold the round's input gate: a tap reaches the controller only
// while both the touch state (the clouds are down) and the instruction state (the first round's
// instruction has had its time) are set.

#include <functional>
#include <memory>
#include <vector>

#include "app/sceneWidgets/AquaBoatAdventure/FruitsCloud.hpp"

namespace app {

struct CloudsDef {
  std::vector<ImageSpec> fruits;  // FruitsData's fruits; one is drawn
  CloudTouch onCloudTouch{};
};

class Clouds : public WidgetGroup {
 public:
  static constexpr float kCloudX[3] = {0, 290, -290};

  static std::shared_ptr<Clouds> init(const WidgetContext& context, CloudsDef def);

  int getFruitImageIndex() const { return fruitIndex_; }
  void setCloudTouchState(bool open) { touchState_ = open; }
  void setInstructionPlayState(bool open) { instructionState_ = open; }
  bool touchOpen() const { return touchState_ && instructionState_; }
  bool touchState() const { return touchState_; }
  bool instructionState() const { return instructionState_; }
  // Brings the clouds down; when the last is down the touch state opens.
  void start() override;
  // The named cloud's fruits fly into the boats, then done.
  void setPostionValues(int cloudId, const std::vector<engine::Point>& boats, std::function<void()> done);
  void starAnimationOnRightCloudTouch(int cloudId);
  // The clouds go up; the last one calls done.
  void moveCloudsToBack(std::function<void()> done);
  void stop() override;

  const std::vector<std::shared_ptr<FruitsCloud>>& clouds() const { return clouds_; }
  FruitsCloud* cloud(int cloudId) const;

 private:
  Clouds(const WidgetContext& context, CloudsDef def);
  CloudsDef def_;
  std::vector<std::shared_ptr<FruitsCloud>> clouds_;
  int fruitIndex_ = 1;
  bool touchState_ = false, instructionState_ = false;
};

}  // namespace app
