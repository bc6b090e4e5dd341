/*
 * Animates one boat and its water strip with chains of transitions and timers that continue from
 * their own callbacks. A visit runs from moveObject through arrival and rocking to
 * moveBackToStartPos, which puts the boat back so that the next visit can begin. The boat's group
 * sails and rocks at once, x in one transition and rotation in another, while the water rocks by
 * itself. Handles to the running steps are kept so that they can be cancelled.
 */
#include "app/sceneWidgets/AquaBoatAdventure/BoatAndSeaLayer.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/core/Handles.hpp"

namespace app {

std::shared_ptr<BoatAndSeaLayer> BoatAndSeaLayer::init(const WidgetContext& context, BoatAndSeaLayerDef def) {
  return std::shared_ptr<BoatAndSeaLayer>(new BoatAndSeaLayer(context, std::move(def)));
}

BoatAndSeaLayer::BoatAndSeaLayer(const WidgetContext& context, BoatAndSeaLayerDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  id = "sea_layer_" + std::to_string(def_.layerIndex);
  boat_ = engine::make<engine::Group>(this);
  boat_->id = "boat_" + std::to_string(def_.layerIndex);
  engine::make<engine::Image>(boat_.get(), kBear, 130, 170)->id = "bear";
  auto hull = engine::make<engine::Image>(boat_.get(), kBoat, 275, 90);
  hull->setPosition(0, 85);
  boat_->setPosition(def_.currBoatLayerPrms.boatStartX, 0);
  water_ = engine::make<engine::Image>(this, def_.water.path, def_.water.width, def_.water.height);
  water_->id = "water_" + std::to_string(def_.layerIndex);
  // Added after the boat so that it is drawn in front. With a height of 340 its top edge is at 250
  // - 170 = 80, while the hull spans 40 to 130, so the hull's lower 50 units are hidden.
  water_->setPosition(0, 250);
}

void BoatAndSeaLayer::moveObject(std::function<void()> arrived) {
  // A sail-out still waiting or running is cancelled too, as two moves would fight over the boat's
  // x.
  stopBoatMovement();
  sailIn_ = tasks().to(boat_, {.x = def_.currBoatLayerPrms.boatEndX,
                               .time = kSailIn,
                               .easing = engine::easing::inOutSine,
                               .onComplete = [this, arrived = std::move(arrived)](engine::DisplayObject&) {
                                 sailIn_.reset();
                                 present_ = true;
                                 shakeBoat();
                                 if (arrived) arrived();
                               }});
}

void BoatAndSeaLayer::shakeBoat() {
  stopBoatShaking();
  rockStep(0);
}

// -2.5 degrees in 1000 ms, 3 in 1500 ms, back to 0 in 500 ms, a 300 ms rest, and again.
void BoatAndSeaLayer::rockStep(int step) {
  static constexpr float kAngle[3] = {-2.5f, 3.0f, 0.0f};
  static constexpr engine::Ms kTime[3] = {1000, 1500, 500};
  // Step 3 has no angle of its own: it is the rest that closes a cycle of 1000 + 1500 + 500 + 300
  // = 3300 ms.
  if (step == 3) {
    rockPause_ = tasks().timer(300, [this] {
      rockPause_.reset();
      rockStep(0);
    });
    return;
  }
  boatRock_ = tasks().to(boat_, {.rotation = kAngle[step],
                                 .time = kTime[step],
                                 .onComplete = [this, step](engine::DisplayObject&) { rockStep(step + 1); }});
}

void BoatAndSeaLayer::moveBackToStartPos(std::function<void()> done) {
  // The index counts from 1, so 3 takes fruits[2]. The initial 0 or an index past the list puts no
  // new fruit on board, and the boat still sails.
  if (fruitIndex_ >= 1 && fruitIndex_ <= static_cast<int>(def_.fruits.size())) {
    const ImageSpec& f = def_.fruits[static_cast<size_t>(fruitIndex_ - 1)];
    if (onBoard_) onBoard_->removeSelf();
    onBoard_ = engine::make<engine::Image>(boat_.get(), f.path, 50, 50);
    onBoard_->id = "boat_fruit";
    onBoard_->setPosition(-50, 0);
  }
  engine::cancelAndReset(sailOutWait_);
  sailOutWait_ = tasks().timer(kWaitBeforeSailOut, [this, done = std::move(done)]() mutable {
    sailOutWait_.reset();
    sailOut_ = tasks().to(boat_, {.x = def_.currBoatLayerPrms.boatEndPOS,
                                  .time = kSailOut,
                                  .onComplete = [this, done = std::move(done)](engine::DisplayObject&) {
                                    sailOut_.reset();
                                    // The reset comes before done, so the callback finds the boat
                                    // at its start and no longer present.
                                    stopAnimationOnBoatatStartPOS();
                                    if (done) done();
                                  }});
  });
}

void BoatAndSeaLayer::stopAnimationOnBoatatStartPOS() {
  stopBoatShaking();
  boat_->x = def_.currBoatLayerPrms.boatStartX;
  // Rocking may have been cut off mid-swing, so the angle is set back as well.
  boat_->rotation = 0;
  present_ = false;
  if (onBoard_) onBoard_->removeSelf();
  onBoard_.reset();
}

void BoatAndSeaLayer::shakeLayerOnly(engine::Ms delay) {
  shakeWaterLayer(delay > 0 ? delay : 100);
}

// Waits, turns to 2 degrees in 2000 ms, waits again, turns to -2 degrees, and again.
void BoatAndSeaLayer::shakeWaterLayer(engine::Ms delay) {
  stopLayerShake();
  waterRock_ = tasks().to(
      water_,
      {.rotation = 2, .time = 2000, .delay = delay, .onComplete = [this, delay](engine::DisplayObject&) {
         // The second turn reuses waterRock_, so one handle stops whichever half is running. With
         // a delay of 100 a full swing takes 2 x 2100 = 4200 ms.
         waterRock_ = tasks().to(
             water_, {.rotation = -2, .time = 2000, .delay = delay, .onComplete = [this, delay](auto&) {
                        shakeWaterLayer(delay);
                      }});
       }});
}

void BoatAndSeaLayer::stopLayerShake() {
  engine::cancelAndReset(waterRock_);
}

void BoatAndSeaLayer::stopBoatShaking() {
  engine::cancelAndReset(boatRock_);
  engine::cancelAndReset(rockPause_);
}

void BoatAndSeaLayer::stopBoatMovement() {
  engine::cancelAndReset(sailIn_);
  engine::cancelAndReset(sailOut_);
  engine::cancelAndReset(sailOutWait_);
}

void BoatAndSeaLayer::stop() {
  stopLayerShake();
  stopAllBoatAnimations();
  WidgetGroup::stop();
}

}  // namespace app
