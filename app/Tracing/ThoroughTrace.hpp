#pragma once
// `Tracing.ThoroughTrace`: the dotted-line trace of one character form. It shows the form's
// picture above one CharPath per thorough stroke, enables them one after another (the touch
// that completes a stroke goes straight on as a touch on the next), plays its instruction and,
// 300 ms after the last stroke, the word; then onTraceEnd. Touches count from 2200 ms on.

#include <memory>
#include <vector>

#include "app/Tracing/CharPath.hpp"
#include "app/Tracing/SubActivity.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app::tracing {

class ThoroughTrace : public SubActivity {
 public:
  static constexpr engine::Ms kInstructionDelayMs = 200;
  static constexpr engine::Ms kTouchesAfterInstructionMs = 2000;

  // The strokes come from the tables of the services' files.
  static std::shared_ptr<ThoroughTrace> init(const WidgetContext& context, SubActivityDef def,
                                             std::vector<ThoroughStroke> strokes);
  void invalidate() override;

  const std::vector<std::shared_ptr<CharPath>>& strokes() const { return strokes_; }
  int currentStroke() const { return current_; }
  bool touchesCount() const { return touchesCount_; }

 private:
  ThoroughTrace(const WidgetContext& context, SubActivityDef def);
  void build(std::vector<ThoroughStroke> strokes);
  void onStrokeComplete(engine::TouchEvent& e);
  void end();

  const WidgetContext& ctx_;
  SubActivityDef def_;
  std::vector<std::shared_ptr<CharPath>> strokes_;
  int current_ = 1;
  bool touchesCount_ = false;
  bool invalidated_ = false;
  engine::TimerHandle endTimer_;
};

}  // namespace app::tracing
