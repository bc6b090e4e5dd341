#pragma once
// The contract between the tracing sequence and its two kinds of trace. A sub-activity is a
// group whose origin is the centre of the board; it starts at once when made, calls onTraceEnd
// once when the child has finished it (unless invalidated first), and sends its screen events
// (the board's size, the white bars) to the callback. Removing it ends all it started.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app::tracing {

// A screen event of the tracing activity: a PhaseEvent that may carry the board's size.
struct TraceEvent : PhaseEvent {
  std::optional<float> width, height;  // "resize_container"
};
using TraceCallback = std::function<void(const TraceEvent&)>;

inline constexpr const char* kResizeContainer = "resize_container";
inline constexpr const char* kShowBars = "show_top_bottom_white_bar";
inline constexpr const char* kHideBars = "hide_top_bottom_white_bar";
inline constexpr const char* kTracingCompleted = "tracing_completed";

// The level's content row with the sub-activity's id, the activity id and the level name.
struct TracePrms {
  nlohmann::json row = nlohmann::json::object();
  std::string id;
  std::string gameId;
  std::string levelName;
  std::string soundId() const;
};

struct SubActivityDef {
  std::function<void()> onTraceEnd;
  TracePrms tracePrms;
  TraceCallback callback;
};

class SubActivity : public WidgetGroup {
 public:
  using WidgetGroup::WidgetGroup;
  // From now on onTraceEnd is not called.
  virtual void invalidate() = 0;
  // The content position of the board's centre less the group's own place in the sequence.
  float deltaX = 0, deltaY = 0;
};

}  // namespace app::tracing
