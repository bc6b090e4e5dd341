// Spelling, one activity per subject.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/SpellingPlayActivity.hpp"

namespace app {

// Ten activities share one scene class; the records differ in their id and in the thumbnail
// derived from it. The order of the ids here is the order of the returned list.
std::vector<ActivityRecord> spellingRecords() {
  std::vector<ActivityRecord> records;
  for (const char* id :
       {"123_spelling_game", "abc_spelling_game", "birds_spelling_game", "colours_spelling_game",
        "fruits_spelling_game", "first_word_spelling_game", "parts_of_body_spelling_game",
        "shapes_spelling_game", "transport_spelling_game", "vegetables_spelling_game"})
    records.push_back({.id = id,
                       .scene = "scene.SpellingPlayActivity",
                       .thumbnail = thumbnailByRule(id),
                       .makeScene = makeScene<SpellingPlayActivity>});
  return records;
}

}  // namespace app
