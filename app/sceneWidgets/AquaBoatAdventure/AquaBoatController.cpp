/*
 * Runs rounds in which the tapped cloud's fruit count must equal the number of boats. The first
 * round goes from start through a timer and the sea's arrival callback to the clouds. A right tap
 * chains the fruit flight, the boats' exit and the clouds' exit as nested callbacks, and the last
 * reports the round. Later rounds enter at playNextLevel with fresh clouds on the same sea. boats_
 * is the expected answer, shared by the sea and the tap check.
 */
#include "app/sceneWidgets/AquaBoatAdventure/AquaBoatController.hpp"

#include "app/Geometry.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

std::shared_ptr<AquaBoatController> AquaBoatController::init(const WidgetContext& context,
                                                             AquaBoatControllerDef def) {
  return std::shared_ptr<AquaBoatController>(new AquaBoatController(context, std::move(def)));
}

AquaBoatController::AquaBoatController(const WidgetContext& context, AquaBoatControllerDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data ? std::move(def.data) : FruitsData::load(ItemCheck::from(context, {}))) {
  // With no usable data sea_ and clouds_ stay null, so start, playNextLevel and stopContent test
  // before using them.
  if (!data_) return;
  sea_ = SeaLayers::init(context, {.data = *data_});
  sea_->setPosition(context.geometry._w, context.geometry._h);
  insert(sea_);
  newClouds();
}

void AquaBoatController::newClouds() {
  if (clouds_) {
    // The old clouds are stopped and taken off before clouds_ is overwritten, after which the
    // controller could no longer reach them.
    clouds_->stop();
    clouds_->removeSelf();
  }
  clouds_ = Clouds::init(context(), {.fruits = data_->fruits,
                                     .onCloudTouch = [this](int n, const std::vector<engine::Point>&,
                                                            int id) { onCloudTouch(n, id); }});
  clouds_->setPosition(context().geometry._w, 0);
  insert(clouds_);
}

void AquaBoatController::start() {
  if (!data_) {
    engine::consoleLine("aqua boat: its pictures' list cannot be used; leaving for the menu");
    reportNoRound();
    return;
  }
  playInstruction("get_ready_for_fun_adventure");
  tasks().timer(kFirstDraw, [this] {
    boats_ = context().utility.randomInt(1, 3);
    sea_->setFruitImageIndex(clouds_->getFruitImageIndex());
    sea_->start(boats_, [this] { boatsArrivedFirstRound(); });
  });
}

void AquaBoatController::boatsArrivedFirstRound() {
  if (!tapInstructionPlayed_) {
    playInstruction("tap_the_cloud_which_match_boat");
    tapInstructionPlayed_ = true;
  }
  // The timer holds a weak pointer, so clouds replaced before it fires are not kept alive by it.
  std::weak_ptr<Clouds> clouds = clouds_;
  tasks().timer(kInstructionGate, [clouds] {
    if (auto c = clouds.lock()) c->setInstructionPlayState(true);
  });
  clouds_->start();
}

void AquaBoatController::playNextLevel() {
  if (stopped() || !data_) return;
  Utility& u = context().utility;
  if (u.randomInt(1, 2) == 2) {
    static const char* kPraise[3] = {"keep_up_the_good_work", "you_got_it", "keep_going"};
    playInstruction(kPraise[u.randomInt(1, 3) - 1]);
  }
  // The clouds draw the round's fruit while being built, so they must exist before the sea is told
  // which fruit to use.
  newClouds();
  boats_ = u.randomInt(1, 3);
  sea_->setFruitImageIndex(clouds_->getFruitImageIndex());
  std::weak_ptr<Clouds> clouds = clouds_;
  sea_->restart(boats_, [clouds] {
    if (auto c = clouds.lock()) c->start();
  });
  clouds_->setInstructionPlayState(true);
}

void AquaBoatController::onCloudTouch(int count, int cloudId) {
  if (stopped() || boats_ == 0) return;
  if (count != boats_) {
    playSFX("wrong");
    return;
  }
  const std::vector<engine::Point> boats = sea_->getBoatPosition();
  // Closing the gate before the flight keeps a second tap from starting the chain again.
  clouds_->setCloudTouchState(false);
  playSFX("correct");
  clouds_->setPostionValues(cloudId, boats, [this] {
    sea_->moveBoatOut([this] { clouds_->moveCloudsToBack([this] { reportNextRound(); }); });
  });
  clouds_->starAnimationOnRightCloudTouch(cloudId);
}

void AquaBoatController::stopContent() {
  if (sea_) sea_->stop();
  if (clouds_) clouds_->stop();
}

}  // namespace app
