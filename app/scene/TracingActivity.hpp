#pragma once
// "scene.TracingActivity": letter and digit tracing for 123_trace_game and abc_trace_game. The
// board sits in a frame over the background; a clipping container holds the level's sequence
// (Tracing.Trace), resized by each sub-activity, with two white bars over its edges during the
// dotted-line traces. When the sequence is done the screen waits 1500 ms, celebrates and builds
// the next character in place; after the last level the navigation returns to the level map.

#include <memory>

#include "app/Tracing/Trace.hpp"
#include "app/scene/ActivityScene.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/widgets/Container.hpp"

namespace app {

class GamePlayPrmsTable;

class TracingActivity : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.TracingActivity";
  static constexpr engine::Ms kCelebrationWaitMs = 1500;

  explicit TracingActivity(Services& services);
  ~TracingActivity() override;

  const std::shared_ptr<tracing::Trace>& sequence() const { return trace_; }
  const std::shared_ptr<engine::Container>& container() const { return container_; }
  int roundsBuilt() const { return rounds_; }

 protected:
  void buildContent(const engine::SceneOptions& options) override;

 private:
  void buildRound();
  void onEvent(const tracing::TraceEvent& e);

  std::shared_ptr<engine::Container> container_;
  std::shared_ptr<engine::DisplayObject> decoration_;
  std::shared_ptr<engine::Rect> topBar_, bottomBar_;
  std::shared_ptr<tracing::Trace> trace_;
  std::unique_ptr<GamePlayPrmsTable> prms_;
  std::unique_ptr<tracing::StrokeTable> strokes_;
  float boardX_ = 0, boardY_ = 0;
  int rounds_ = 0;
};

}  // namespace app
