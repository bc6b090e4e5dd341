// Memory pairs, one activity per subject.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/MatchingPairPlayActivity.hpp"

namespace app {

// The records follow the order of the ids and differ only in id and thumbnail. A new subject needs
// just its id here; a change of screen must touch both the scene name and the makeScene type.
std::vector<ActivityRecord> matchingPairRecords() {
  std::vector<ActivityRecord> records;
  for (const char* id :
       {"123_pair_matching_game", "abc_pair_matching_game", "birds_pair_matching_game",
        "colours_pair_matching_game", "fruits_pair_matching_game", "first_word_pair_matching_game",
        "parts_of_body_pair_matching_game", "shapes_pair_matching_game", "transport_pair_matching_game",
        "vegetables_pair_matching_game"})
    records.push_back({.id = id,
                       .scene = "scene.MatchingPairPlayActivity",
                       .thumbnail = thumbnailByRule(id),
                       .makeScene = makeScene<MatchingPairPlayActivity>});
  return records;
}

}  // namespace app
