#pragma once
// A developer's overlay: a small panel at the top of the screen with the heap in use, the texture
// memory and the frame rate, updated every frame. No screen starts it; it stays over every scene
// until a press on it that lasts 1500 ms closes it. Each start makes one more overlay.

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Tasks.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/display/Text.hpp"

namespace engine {
class Engine;
}

namespace app {

class MemoryOverlay : public engine::Group {
 public:
  static constexpr engine::Ms kLongPressMs = 1500;
  static constexpr float kWidth = 225, kHeight = 65;

  // Where the numbers come from (tests give their own).
  struct Probe {
    std::function<size_t()> heapBytes;
    std::function<size_t()> textureBytes;
    std::function<int()> framesPerSecond;
  };
  static Probe systemProbe(engine::Engine& e);

  explicit MemoryOverlay(engine::Engine& e, Probe probe);

  // Removes its listeners and itself. Its frame listener and timer belong to it: removing it from
  // the stage, or its end, removes them too.
  void stop();
  // The system's low-memory warning: the two memory lines turn orange-red for good.
  void onMemoryWarning();
  bool running() const { return frameListener_ != 0 && !removed(); }

  engine::Text& memoryLine() { return *memory_; }
  engine::Text& textureLine() { return *texture_; }
  engine::Text& fpsLine() { return *fps_; }

 private:
  friend std::shared_ptr<MemoryOverlay> startMemoryAnalytics(engine::Engine& e, Probe probe);
  void begin();
  void update();
  bool onTouch(const engine::TouchEvent& ev);

  engine::Engine& e_;
  Probe probe_;
  std::shared_ptr<engine::Text> memory_, texture_, units_, fps_;
  std::weak_ptr<engine::DisplayObject> panel_;
  engine::FrameListenerId frameListener_ = 0;
  engine::Tasks tasks_;       // bound to this overlay
  engine::Tasks closeTasks_;  // the long press's close, which a lifted finger ends
};

// `utilities.memoryAnalytics.start()`: puts a new overlay on the stage and starts its updates.
std::shared_ptr<MemoryOverlay> startMemoryAnalytics(engine::Engine& e);
std::shared_ptr<MemoryOverlay> startMemoryAnalytics(engine::Engine& e, MemoryOverlay::Probe probe);

}  // namespace app
