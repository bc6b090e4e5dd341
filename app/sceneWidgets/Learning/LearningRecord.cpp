// The learning cards: numbers and letters, on the learning level map.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/LearningActivity.hpp"
#include "app/scene/PlayingLevelSelection.hpp"

namespace app {

// Builds the two learning activities' catalogue records from one loop, so both share the scene,
// the map scene and their factories; only the id and the thumbnail that thumbnailByRule derives
// from it differ.
std::vector<ActivityRecord> learningRecords() {
  std::vector<ActivityRecord> records;
  for (const char* id : {"123_learn_game", "abc_learn_game"})
    records.push_back({.id = id,
                       .scene = LearningActivity::kName,
                       .mapScene = PlayingLevelSelection::kName,
                       .thumbnail = thumbnailByRule(id),
                       .makeScene = makeScene<LearningActivity>,
                       .makeMapScene = makeScene<PlayingLevelSelection>});
  return records;
}

}  // namespace app
