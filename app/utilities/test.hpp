#pragma once
// The developer module: routines that open one screen directly or run one widget or effect by
// itself, for trying them out. No screen, start-up step or other module calls them; the
// command line's --developer option loads the module, and a headless script then runs a routine
// with the line "dev NAME".
//
// It reaches only the engine (scenes, stage, clock), never the restartable services, so it is
// unaffected by a soft restart. What it puts on the stage stays there; the timers and
// transitions it starts are the module's own and end when it is unloaded.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/ErrorViewUI.hpp"
#include "app/Geometry.hpp"
#include "app/sceneWidgets/HintHand/HintHand.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ParticleSpark.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"

namespace engine {
class Engine;
}

namespace app {

class DeveloperModule {
 public:
  // The report action of the crash panel: the message and the trace.
  using Report = std::function<void(const std::string&, const std::string&)>;

  // Loading the module turns the default background teal.
  explicit DeveloperModule(engine::Engine& e, Report report = {}, uint32_t seed = std::random_device{}());
  ~DeveloperModule();
  DeveloperModule(const DeveloperModule&) = delete;
  DeveloperModule& operator=(const DeveloperModule&) = delete;

  void initTest() {}
  // A green square at the centre that pulses once, a second after the call.
  void animTest();

  // The screens a shortcut opens (with the scene manager's default options), and the story
  // reader, which opens with a 400 ms fade on the demo story.
  static const std::vector<std::string>& sceneShortcuts();
  static constexpr const char* kStoryScene = "scene.Stories.Story";
  static constexpr const char* kStoryId = "timmy_the_adventure_loving_turtle";
  bool openScene(const std::string& name);
  bool openStory();

  // Two spark bursts at the centre, 2000 ms after the call.
  void sparks();
  // The crash screen with placeholder texts at the centre; its close only writes a line.
  std::shared_ptr<ErrorViewUI> crashPanel();
  // 30 to 40 tinted celebration pictures that fly out from (400, 300), swing and drift down.
  void pictureBurst();
  // "my text" at (100, 100), its red pulsing up and down every 50 ms for ever.
  void blinkingText();
  // A hint hand; 2000 ms later it glides from (_w + 100, _h + 100) to the centre. A second call
  // withdraws the one before.
  void hintHand();
  const std::shared_ptr<HintHand>& hand() const { return hand_; }

  // Runs a routine by name ("animTest", "sparks", "crashPanel", "pictureBurst", "blinkingText",
  // "hintHand", "story", "initTest", "physicsDebug" (switches the physics outlines on or off), or
  // a shortcut's scene name); an error text, or an empty one.
  std::string run(const std::string& routine);

  struct BurstPicture {
    std::shared_ptr<engine::Image> image;
    engine::TransitionHandle flight, swing;
    float targetX = 0, targetY = 0;
    int swingDegrees = 0;
    // Cancels its flight and its swing.
    void stop();
  };
  std::vector<std::shared_ptr<BurstPicture>>& burst() { return burst_; }
  engine::Text* blinking() const { return blinking_.get(); }

 private:
  int random(int a, int b);
  void pulse(const std::shared_ptr<engine::Rect>& square, size_t step);
  void swing(const std::shared_ptr<BurstPicture>& p, float to, engine::Ms time);

  engine::Engine& e_;
  // The module's own widget surroundings (on the engine alone, as the module reaches nothing else).
  Utility utility_;
  Device device_;
  Geometry geometry_;
  WidgetContext widgets_;
  Report report_;
  std::mt19937 rng_;
  ParticleSpark spark_;
  engine::Tasks tasks_;
  std::vector<std::shared_ptr<BurstPicture>> burst_;
  std::shared_ptr<engine::Text> blinking_;
  std::shared_ptr<HintHand> hand_;
};

}  // namespace app
