#pragma once
// Each round's level of spelling, memory pairs and the jigsaw: a random level of the activity's n,
// never the one before. The one before is 1 when the screen is built, so a visit's first round
// never plays level 1. One level plays level 1 every round (the random draw would have nothing
// to choose); none plays no round, with a console line.
//
//   LevelChoice choice;                      // a member of the screen, built with it
//   if (auto L = choice.next(*s.utility, game->getLevels().size(), game->getId())) buildLevel(*L);

#include <optional>
#include <string>

namespace app {

class Utility;

class LevelChoice {
 public:
  // The next round's level, from 1 to levels; it becomes the previous one.
  std::optional<int> next(Utility& utility, int levels, const std::string& activityId);
  int previous() const { return previous_; }

 private:
  int previous_ = 1;
};

}  // namespace app
