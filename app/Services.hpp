#pragma once
// The app-wide names, built by start-up in the order of the start-up sequence and built again
// from scratch by a soft restart. Screens reach every shared service through this object.

#include <memory>
#include <string>

#include "app/Geometry.hpp"
#include "app/NotificationController.hpp"
#include "app/game/AppData.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "app/utilities/BubbleConfetti.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/FileUtility.hpp"
#include "app/utilities/Globals.hpp"
#include "app/utilities/ParticleSpark.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

struct Services {
  Services(engine::Engine& e, engine::Platform& p) : engine(e), platform(p) {}
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  engine::Engine& engine;      // display: runtime, stage, touches, scenes
  engine::Platform& platform;  // services: files, audio, native, system events, device

  std::string iosVersionString;
  std::string androidVersionString;
  bool DEBUG = true;
  Globals globals;
  Geometry geometry;
  std::string urlActivityName;  // an activity named by the launch (deep link or push)

  std::unique_ptr<Device> device;
  std::unique_ptr<Utility> utility;
  std::unique_ptr<FileUtility> fileUtility;
  std::unique_ptr<GamesList> GAMESLIST;
  std::unique_ptr<app::GameController> GameController;
  std::unique_ptr<SoundController> soundController;
  std::unique_ptr<ConfettiParticlesModule> confettiParticles;
  std::unique_ptr<BubbleConfettiModule> bubbleConfettiParticles;
  std::unique_ptr<ParticleSpark> particleSpark;  // sparks at a point, for the learning activities
  std::unique_ptr<AppData> appData;
  AmplitudeUtil* amplitudeUtil = nullptr;  // kept across soft restarts (app/Kept.hpp)
  std::unique_ptr<NotificationController> notificationController;
};

}  // namespace app
