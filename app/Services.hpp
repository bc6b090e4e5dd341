#pragma once
// The app-wide names, built by start-up in the order of the start-up sequence and built again
// from scratch by a soft restart. Screens reach every shared service through this object.

#include <memory>
#include <string>

#include "app/Geometry.hpp"
#include "app/utilities/Globals.hpp"

// Declared only: a file that uses a service includes that service's header, so that the whole
// tree is not compiled into every file that names the services object.
namespace engine {
class Engine;
class Platform;
}  // namespace engine

namespace app {

struct Device;
class Utility;
class FileUtility;
class GamesList;
class GameController;
class SoundController;
class ConfettiParticlesModule;
class BubbleConfettiModule;
class ParticleSpark;
class AppData;
class AmplitudeUtil;
class NotificationController;
struct WidgetContext;

struct Services {
  Services(engine::Engine& e, engine::Platform& p);
  ~Services();  // in Services.cpp, where the services' types are complete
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
  std::unique_ptr<WidgetContext> widgets;  // what every widget is made with
  std::unique_ptr<ConfettiParticlesModule> confettiParticles;
  std::unique_ptr<BubbleConfettiModule> bubbleConfettiParticles;
  std::unique_ptr<ParticleSpark> particleSpark;  // sparks at a point, for the learning activities
  std::unique_ptr<AppData> appData;
  AmplitudeUtil* amplitudeUtil = nullptr;  // kept across soft restarts (app/Kept.hpp)
  std::unique_ptr<NotificationController> notificationController;
};

}  // namespace app
