// The jigsaw puzzles, one activity per subject.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/JigsawPuzzleActivity.hpp"

namespace app {

// The records share one scene class and differ only in their id and the thumbnail derived from it.
// The scene name and the factory are fixed for the whole list, so an entry added here gets
// JigsawPuzzleActivity without further wiring.
std::vector<ActivityRecord> jigsawPuzzleRecords() {
  std::vector<ActivityRecord> records;
  for (const char* id :
       {"123_jigsaw_puzzle_game", "abc_jigsaw_puzzle_game", "birds_jigsaw_puzzle_game",
        "colours_jigsaw_puzzle_game", "fruits_jigsaw_puzzle_game", "first_word_jigsaw_puzzle_game",
        "parts_of_body_jigsaw_puzzle_game", "shapes_jigsaw_puzzle_game", "transport_jigsaw_puzzle_game",
        "vegetables_jigsaw_puzzle_game"})
    records.push_back({.id = id,
                       .scene = "scene.JigsawPuzzleActivity",
                       .thumbnail = thumbnailByRule(id),
                       .makeScene = makeScene<JigsawPuzzleActivity>});
  return records;
}

}  // namespace app
