#pragma once
// One layer of the aqua boat's sea: a bear in a boat and, in front of it, the layer's water
// strip, which hides the boat's lower part. The boat sails in from beyond the right edge to its
// stop point, rocks there about the bear's centre while it waits and while it sails out to the
// left with the round's fruit on board, then jumps back to its start; the water rocks for the
// whole visit. Every move is the layer's own, so stop (or the layer's removal) ends them all.

#include <functional>
#include <memory>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct BoatLayerPrms {
  float boatStartX = 0;  // where the boat waits, beyond the right edge (sea coordinates)
  float boatEndX = 0;    // where it stops for the round
  float boatEndPOS = 0;  // where it leaves to, beyond the left edge
};

struct BoatAndSeaLayerDef {
  int layerIndex = 1;  // 1 back to 3 front
  BoatLayerPrms currBoatLayerPrms{};
  ImageSpec water{};                // the layer's strip, 1500 x 340
  std::vector<ImageSpec> fruits{};  // the fruit pictures, by fruit index
};

class BoatAndSeaLayer : public WidgetGroup {
 public:
  static constexpr const char* kBear = "assets/aqua_boat_adventure/bear.png";
  static constexpr const char* kBoat = "assets/aqua_boat_adventure/boat.png";
  static constexpr engine::Ms kSailIn = 3000, kWaitBeforeSailOut = 500, kSailOut = 2000;

  static std::shared_ptr<BoatAndSeaLayer> init(const WidgetContext& context, BoatAndSeaLayerDef def);

  // Sails in (3000 ms, in-out sine); on arrival the boat is present, rocks, and arrived runs.
  void moveObject(std::function<void()> arrived);
  void shakeBoat();
  // Puts the round's fruit on board, waits 500 ms and sails out (2000 ms); on arrival the boat
  // jumps back to its start, is no longer present, loses its fruit and stops rocking, then done.
  void moveBackToStartPos(std::function<void()> done);
  // Starts the water's rocking after `delay` ms (100 when none is given).
  void shakeLayerOnly(engine::Ms delay = 100);
  void setFruitImageIndex(int index) { fruitIndex_ = index; }
  bool objPresentOnScreen() const { return present_; }
  const std::shared_ptr<engine::Group>& getBoatUpdatedXYPos() const { return boat_; }
  const std::shared_ptr<engine::Image>& water() const { return water_; }
  const std::shared_ptr<engine::Image>& fruitOnBoard() const { return onBoard_; }
  int layerIndex() const { return def_.layerIndex; }
  const BoatLayerPrms& prms() const { return def_.currBoatLayerPrms; }

  void stopLayerShake();
  void stopBoatShaking();
  void stopBoatMovement();
  void stopAllBoatAnimations() {
    stopBoatShaking();
    stopBoatMovement();
  }
  void stopAnimationOnBoatatStartPOS();
  void stop() override;

 private:
  BoatAndSeaLayer(const WidgetContext& context, BoatAndSeaLayerDef def);
  void shakeWaterLayer(engine::Ms delay);
  void rockStep(int step);

  BoatAndSeaLayerDef def_;
  std::shared_ptr<engine::Group> boat_;
  std::shared_ptr<engine::Image> water_, onBoard_;
  int fruitIndex_ = 0;
  bool present_ = false;
  engine::TransitionHandle waterRock_, boatRock_, sailIn_, sailOut_;
  engine::TimerHandle rockPause_, sailOutWait_;
};

}  // namespace app
