#pragma once
// `Tracing.CharPath`: one stroke of the dotted-line trace. Its 50 fill dots follow the dot
// nearest to a tracing finger (one that began on dots 1 to 5); lifting early or straying 100
// units from every dot drains the fill, 2 dots a frame; 10 idle seconds after it is enabled or
// drained, a demonstration fills it from the start. The group's origin is the thorough stroke
// frame's origin; its id is "stroke_N".

#include <functional>
#include <memory>
#include <vector>

#include "app/Tracing/Data/StrokeTable.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Shapes.hpp"

namespace app::tracing {

struct CharPathDef {
  ThoroughStroke stroke;
  std::function<bool()> isAllowedToTrace;               // touches count only while true; absent: never
  std::function<void(engine::TouchEvent&)> onComplete;  // once, with the completing event
};

class CharPath : public WidgetGroup {
 public:
  static constexpr int kDots = 50;
  static constexpr engine::Ms kIdleMs = 10000;

  static std::shared_ptr<CharPath> init(const WidgetContext& context, CharPathDef def);

  // Enables the stroke; an event given is handled as the beginning of a touch on it.
  void start(engine::TouchEvent* event);
  void start() override { start(nullptr); }
  void setEnabled(bool on);
  void complete(engine::TouchEvent& event);
  void showHint();
  void hideHint();
  void resetHint() { animInProgress_ = false; }

  int progress() const { return progress_; }
  bool enabled() const { return enabled_; }
  bool isCompleted() const { return isCompleted_; }
  bool animInProgress() const { return animInProgress_; }
  const std::vector<app::tracing::StrokePoint>& dots() const { return dots_; }
  // The dot nearest to a point of the stroke frame, closer than 100 (lower number on a tie); 0: none.
  int nearestDot(double x, double y) const;

 private:
  CharPath(const WidgetContext& context, CharPathDef def);
  void build();
  bool handle(const engine::TouchEvent& e);
  void frame();

  const WidgetContext& ctx_;
  CharPathDef def_;
  std::vector<app::tracing::StrokePoint> dots_;
  std::vector<std::shared_ptr<engine::Circle>> dotShapes_;
  std::shared_ptr<engine::Circle> startMarker_;
  engine::TransitionHandle pulse_;
  engine::TimerHandle idle_;
  int progress_ = 0;
  int shown_ = -1;
  int hintIncrement_ = 0;
  bool allowed_ = false;
  bool animInProgress_ = false;
  bool enabled_ = false;
  bool isCompleted_ = false;
  std::optional<int> focusId_;
};

}  // namespace app::tracing
