/*
 * Reads the card faces of an activity from the shared table and chooses the width of the card
 * grid.
 */
#include "app/sceneWidgets/MatchingPair/MatchingPairGamePlayPrms.hpp"

namespace app::MatchingPairGamePlayPrms {

GamePlayPrmsTable load(const FileUtility& files) {
  return GamePlayPrmsTable::load(files, kResource);
}

std::vector<Face> faces(const GamePlayPrmsTable& t, const std::string& activityId) {
  std::vector<Face> out;
  const nlohmann::json& list = t.activity(activityId);
  if (!list.is_array()) return out;
  // Entries that are not objects are skipped, so the result can be shorter than the list.
  for (const auto& f : list)
    if (f.is_object())
      out.push_back({GamePlayPrmsTable::text(f, "text"), GamePlayPrmsTable::text(f, "imgPath"),
                     GamePlayPrmsTable::text(f, "soundId")});
  return out;
}

// Twelve cards make three rows of 4; fourteen leave two in the last row. Unlisted counts, such as
// 18, get 6.
int cardsPerRow(int cards) {
  switch (cards) {
    case 2:
    case 4:
      return 2;
    case 6:
      return 3;
    case 8:
    case 12:
    case 14:
    case 16:
      return 4;
    case 10:
    case 20:
      return 5;
    default:
      return 6;
  }
}

}  // namespace app::MatchingPairGamePlayPrms
