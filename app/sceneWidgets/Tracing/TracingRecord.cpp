// Tracing numbers and letters, on the learning level map.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/PlayingLevelSelection.hpp"
#include "app/scene/TracingActivity.hpp"

namespace app {

// Both records share the tracing scene and the level map; they differ in the id and the thumbnail
// derived from it, so another game on the same scenes needs just its id in the list.
std::vector<ActivityRecord> tracingRecords() {
  std::vector<ActivityRecord> records;
  for (const char* id : {"123_trace_game", "abc_trace_game"})
    records.push_back({.id = id,
                       .scene = TracingActivity::kName,
                       .mapScene = PlayingLevelSelection::kName,
                       .thumbnail = thumbnailByRule(id),
                       .makeScene = makeScene<TracingActivity>,
                       .makeMapScene = makeScene<PlayingLevelSelection>});
  return records;
}

}  // namespace app
