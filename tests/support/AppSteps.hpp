#pragma once
// The steps through the app that many tests take on the way to what they check: opening an
// activity as a thumbnail tap does, opening its level map, going home.

#include <gtest/gtest.h>

#include <string>

#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/PlayingLevelSelection.hpp"
#include "support/AppHarness.hpp"

namespace apptest {

// Takes the road of a thumbnail tap in the menu, with the activity at `level`.
inline void tapThumbnail(Harness& h, const std::string& id, int level) {
  h.s().GAMESLIST->getGameById(id)->setCurrentLevel(level);
  auto& gc = *h.s().GameController;
  auto [sort, position] = gc.getParentAndSubGameIndex(gc.getParentGameName(id).value_or(""), id);
  ASSERT_GT(position, 0) << id;
  gc.openFromMenu(sort, position);
}

// The activity's level map is then on screen and has finished any hint scroll.
inline void openMap(Harness& h, const std::string& id, int level = 1) {
  tapThumbnail(h, id, level);
  h.advance(1500);
  ASSERT_EQ(h.scene(), app::PlayingLevelSelection::kName);
}

// Back to the menu, as the home button leads there, with the change finished.
inline void goHome(Harness& h) {
  h.s().GameController->goBackToFirstParentGame();
  h.advance(600);
}

}  // namespace apptest
