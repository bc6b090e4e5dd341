/*
 * Draws the level for a round and remembers it, so the next draw can be told which level to avoid.
 */
#include "app/sceneWidgets/LevelChoice.hpp"

#include <cstdio>

#include "app/utilities/utilities.hpp"

namespace app {

std::optional<int> LevelChoice::next(Utility& utility, int levels, const std::string& activityId) {
  if (levels <= 0) {
    std::fprintf(stderr, "%s: the catalogue gives no level, so no round is played\n", activityId.c_str());
    return std::nullopt;
  }
  std::optional<int> level = levels == 1 ? 1 : utility.getRandomNumber(previous_, levels);
  // A draw without a result leaves previous_ unchanged.
  if (!level) return std::nullopt;
  previous_ = *level;
  return level;
}

}  // namespace app
