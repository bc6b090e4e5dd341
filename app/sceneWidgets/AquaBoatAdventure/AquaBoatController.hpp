#pragma once
// The aqua boat's round controller: one to three bears sail in on the rocking sea, three clouds
// come down with one, two and three of one fruit, and the child taps the cloud with as many
// fruits as boats. The right cloud's fruits fly into the boats, the boats sail off, the clouds
// go up and the round is reported; a wrong cloud only says "wrong". The controller lies at the
// content origin: the sea at the screen centre, the clouds at the top middle, in front of it.
//
// Timeline of a round, after the boats have stopped: the clouds are down 800 ms later; in the
// first round the gate waits also for 2500 ms after the boats stopped. From a right tap to the
// report: 1200 ms of fruit flight, 500 + 2000 ms of sailing out, 1000 + 750 ms of clouds going up.

#include <memory>
#include <optional>
#include <string>

#include "app/sceneWidgets/AquaBoatAdventure/Clouds.hpp"
#include "app/sceneWidgets/AquaBoatAdventure/FruitsData.hpp"
#include "app/sceneWidgets/AquaBoatAdventure/SeaLayers.hpp"
#include "app/sceneWidgets/RoundController.hpp"

namespace app {

struct AquaBoatControllerDef {
  RoundControllerDef round;
  std::optional<FruitsData> data{};  // none: the shipped resource
};

class AquaBoatController : public RoundController {
 public:
  static constexpr engine::Ms kFirstDraw = 1500, kInstructionGate = 2500;

  static std::shared_ptr<AquaBoatController> init(const WidgetContext& context, AquaBoatControllerDef def);

  // The intro, and the first round 1500 ms later.
  void start() override;
  // Every later round: maybe a praise, new clouds, new boats; the gate opens once the clouds are down.
  void playNextLevel();
  void nextRound() override { playNextLevel(); }

  bool usable() const { return data_.has_value(); }
  int boatCount() const { return boats_; }
  const std::shared_ptr<SeaLayers>& sea() const { return sea_; }
  const std::shared_ptr<Clouds>& clouds() const { return clouds_; }

 private:
  AquaBoatController(const WidgetContext& context, AquaBoatControllerDef def);
  void stopContent() override;
  void newClouds();
  void boatsArrivedFirstRound();
  void onCloudTouch(int count, int cloudId);

  std::optional<FruitsData> data_;
  std::shared_ptr<SeaLayers> sea_;
  std::shared_ptr<Clouds> clouds_;
  int boats_ = 0;  // none before the first draw
  bool tapInstructionPlayed_ = false;
};

}  // namespace app
