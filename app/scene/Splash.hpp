#pragma once
// The first screen of every start (a stand-in until the splash animation lands): it shows the
// app's name and leaves on its own, to the main menu or to the activity a launch named.

#include "engine/core/Runtime.hpp"
#include "engine/scene/Scene.hpp"

namespace app {

struct Services;

class Splash : public engine::Scene {
 public:
  static constexpr const char* kName = "scene.Splash";
  // About as long as the splash animation: the main menu comes some 4.7 s after the start.
  static constexpr engine::Ms kLeaveAfterMs = 4700;

  explicit Splash(Services& services) : s_(services) {}
  void create(const engine::SceneOptions&) override;
  void hide(engine::ScenePhase phase) override;
  void destroy() override;

 private:
  void leave();
  Services& s_;
  engine::TimerHandle timer_;
};

}  // namespace app
