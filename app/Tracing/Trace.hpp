#pragma once
// `Tracing.Trace`: the sequence of one tracing level. It reads the current level's content row
// and runs the activity's sub-activities in their order (a letter: capital dotted-line, capital
// free-hand, small dotted-line, small free-hand; a digit: dotted-line, free-hand), 1000 ms apart;
// after the last it sends "tracing_completed" and leaves the last board in view. Exactly one
// sub-activity exists at a time. Stopping or removing it ends all of them.

#include <memory>
#include <string>
#include <vector>

#include "app/Tracing/Data/StrokeTable.hpp"
#include "app/Tracing/SubActivity.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {
class GamePlayPrmsTable;
}

namespace app::tracing {

struct SequenceEntry {
  std::string id;
  bool thorough = true;  // Tracing.ThoroughTrace, else Tracing.RoughTrace
};
// The sub-activities of an activity id, in order; empty for an id of neither activity.
const std::vector<SequenceEntry>& sequenceOf(const std::string& activityId);

struct TraceDef {
  TraceCallback callback;        // the screen's events
  float deltaX = 0, deltaY = 0;  // the content position of the board's centre
  std::string gameId;            // the current activity and level
  std::string levelName;
  nlohmann::json row = nlohmann::json::object();  // the level's content row
  StrokeTable strokes;                            // the activity's stroke table
};

class Trace : public WidgetGroup {
 public:
  static constexpr engine::Ms kGapMs = 1000;

  static std::shared_ptr<Trace> init(const WidgetContext& context, TraceDef def);

  void invalidate();
  void stop() override;

  const std::shared_ptr<SubActivity>& current() const { return current_; }
  size_t nextIndex() const { return next_; }

 private:
  Trace(const WidgetContext& context, TraceDef def);
  void startNext();

  const WidgetContext& ctx_;
  TraceDef def_;
  const std::vector<SequenceEntry>& sequence_;
  size_t next_ = 1;  // from 1
  std::shared_ptr<SubActivity> current_;
  engine::TimerHandle gap_;
};

}  // namespace app::tracing
