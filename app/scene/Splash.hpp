#pragma once
// "scene.Splash", the first screen of every start: the title with an owl and the tagline, the
// jingle and the spoken "let's play and learn", one blink of the owl, and then it leaves on its
// own: to the main menu (300 ms fade) or, when the launch named an activity, straight into it.
// As it leaves it asks for push registration. Touches do nothing.
//
// Timeline from create: 0 jingle; 1300 owl shown, tagline fades in over 100 ms; then the
// instruction and a 1500 ms pause; a no-op transition of the owl (the default duration) spaces
// out the blink; the blink closes the eyes at +150 ms (with its sound) and opens them at +300 ms;
// it leaves 1000 ms after the eyes opened again.

#include <memory>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {
class Engine;
class Group;
class Image;
class Text;
}  // namespace engine

namespace app {

struct Services;

class Splash : public engine::Scene {
 public:
  static constexpr const char* kName = "scene.Splash";
  static constexpr engine::Ms kOwlAtMs = 1300;
  static constexpr engine::Ms kTaglineFadeMs = 100;
  static constexpr engine::Ms kPauseMs = 1500;
  static constexpr engine::Ms kBlinkStepMs = 150;
  static constexpr engine::Ms kLeaveAfterStepMs = 1000;
  static constexpr int kMenuFadeMs = 300;

  explicit Splash(Services& services);
  // Draws and presents the splash's still pictures (its first frame) in a window at once, before
  // the start-up's slower work; the splash itself then opens on the same pixels. Headless it
  // does nothing.
  static void drawFirstFrame(engine::Engine& engine);
  void create(const engine::SceneOptions&) override;
  void hide(engine::ScenePhase phase) override;
  void destroy() override;

 private:
  void showOwl();
  void afterTagline();
  void blink(int step);
  void leave();

  Services& s_;
  std::shared_ptr<engine::Image> owlOpen_, owlClosed_;
  std::shared_ptr<engine::Text> tagline_;
  engine::Tasks tasks_;  // the timeline's timers and fades; destroy ends them
  int leaveTimersFired_ = 0;
  bool left_ = false;
};

}  // namespace app
