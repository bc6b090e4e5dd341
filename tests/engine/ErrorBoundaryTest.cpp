// What the error boundary and the scene manager guarantee to a soft restart: a handler that
// fails on every frame is reported once, and a forgotten scene can never be built again.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.hpp"
#include "engine/scene/SceneManager.hpp"

using namespace engine;

TEST(ErrorBoundary, AFrameListenerOrRepeatingTimerThatThrowsIsNotCalledAgain) {
  Runtime rt;
  std::vector<std::string> errors;
  rt.setErrorHandler([&](const std::string& m, const std::string&) { errors.push_back(m); });
  int frames = 0, ticks = 0, healthy = 0;
  rt.addFrameListener([&](Ms) {
    ++frames;
    throw std::runtime_error("every frame");
  });
  rt.addFrameListener([&](Ms) { ++healthy; });
  auto timer = rt.performWithDelay(
      50,
      [&] {
        ++ticks;
        throw std::runtime_error("every tick");
      },
      0);
  rt.advance(1000);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(timer->active());
  EXPECT_EQ(errors, (std::vector<std::string>{"every frame", "every tick"}));
  EXPECT_GE(healthy, 29);  // the others go on
  EXPECT_EQ(rt.frameListenerCount(), 1u);
}

namespace {
class CountingScene : public Scene {
 public:
  explicit CountingScene(int& destroyed) : destroyed_(destroyed) {}
  void destroy() override { ++destroyed_; }

 private:
  int& destroyed_;
};
}  // namespace

TEST(ErrorBoundary, AnUnregisteredSceneIsRemovedAndNeverBuiltAgain) {
  EngineOptions o;
  o.headless = true;
  Files files{{}, {}};
  Engine e(o, files);
  SceneManager& scenes = e.scenes();
  int made = 0, destroyed = 0;
  auto factory = [&] {
    ++made;
    return std::make_unique<CountingScene>(destroyed);
  };
  scenes.registerScene("A", factory);
  scenes.registerScene("B", factory);
  scenes.registerScene("C", factory);
  scenes.gotoScene("A");
  SceneOptions fade;
  fade.effect = "fade";
  fade.time = 400;
  scenes.gotoScene("B", fade);
  scenes.gotoScene("C");  // waits for the fade
  ASSERT_TRUE(scenes.transitioning());
  scenes.unregisterScene("C");  // the waiting change to it is dropped
  scenes.unregisterScene("A");  // removal waits for the change's end
  EXPECT_FALSE(scenes.hasScene("A"));
  e.runtime().advance(500);
  EXPECT_EQ(scenes.currentSceneName(), "B");
  EXPECT_EQ(scenes.getScene("A"), nullptr);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(scenes.gotoScene("A"));
  EXPECT_FALSE(scenes.gotoScene("C"));
  EXPECT_EQ(made, 2);

  // The current scene goes too, and no scene is current.
  scenes.unregisterScene("B");
  EXPECT_EQ(scenes.currentScene(), nullptr);
  EXPECT_EQ(destroyed, 2);
}
