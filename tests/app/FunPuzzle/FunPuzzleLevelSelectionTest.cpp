// The picture puzzle's island map in the real app: its eight fixed places whatever the
// catalogue holds, the fixed-map press rule on the real places, and home back to the menu.

#include <gtest/gtest.h>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/scene/Fun/FunPuzzleLevelSelection.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/display/Image.hpp"
#include "engine/input/Touch.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"
#include "support/AppSteps.hpp"

using app::FunPuzzleLevelSelection;
using engine::TouchEvent;

namespace {

constexpr const char* kPuzzle = "fun_puzzle_game";

// The argument sets how many levels the catalogue is given, 8 by default. The map test varies it
// to show that the places do not follow it.
struct Map : apptest::ActivityFixture {
  explicit Map(int levels = 8) : ActivityFixture("fun_adventures_game", {kPuzzle}, levels) {}
  // Gets to the map through the menu thumbnail, with 600 ms for the change of scene. The cast
  // gives null when the map is not the scene found, so callers assert the result before using it.
  FunPuzzleLevelSelection* open() {
    apptest::tapThumbnail(h, kPuzzle, 1);
    h.advance(600);
    EXPECT_EQ(h.scene(), FunPuzzleLevelSelection::kName);
    return dynamic_cast<FunPuzzleLevelSelection*>(h.scenes().getScene(FunPuzzleLevelSelection::kName));
  }
};

}  // namespace

TEST(FunPuzzleMap, EightPlacesFromTheFixedTableWhateverTheCatalogueHolds) {
  // Fewer levels than places, exactly as many, and more: each must still give eight.
  for (int levels : {3, 8, 12}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Map m(levels);
    FunPuzzleLevelSelection* map = m.open();
    ASSERT_NE(map, nullptr);
    const auto& g = m.h.s().geometry;
    // Fatal on purpose, since the loop below indexes eight entries.
    ASSERT_EQ(map->placeWidgets().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
      const auto& place = map->placeWidgets()[i];
      const auto& row = FunPuzzleLevelSelection::places()[i];
      EXPECT_EQ(place->id, std::to_string(i + 1));
      const engine::Bounds b = place->contentBounds();
      EXPECT_FLOAT_EQ(b.width(), 180);
      EXPECT_FLOAT_EQ(b.height(), 180);
      // A table row holds an offset, so the square's middle is g._w + row.x across and g._h +
      // row.y down.
      EXPECT_FLOAT_EQ((b.xMin + b.xMax) / 2, g._w + row.x);
      EXPECT_FLOAT_EQ((b.yMin + b.yMax) / 2, g._h + row.y);
      EXPECT_FALSE(map->overlays()[i]->isVisible);
      EXPECT_FLOAT_EQ(map->overlays()[i]->alpha, 0.5f);
    }
  }
}

TEST(FunPuzzleMap, APressSelectsItsPlaceOnlyWhileItStaysOnTheSquare) {
  struct Case {
    const char* what;
    int place;                         // the place pressed, 1 to 8
    std::vector<engine::Point> moves;  // from its centre
    TouchEvent::Phase end;
    bool selects;
  };
  // The squares are 180 wide, so 90 from the centre is the edge and still counts, while 91 or 90.5
  // is off. Leaving ends the press for good: {91, 0} then {0, 0} is released on the centre and
  // still selects nothing. Cancelled on the square selects just as Ended does.
  const Case cases[] = {
      {"still", 1, {}, TouchEvent::Ended, true},
      {"onto the edge", 5, {{90, 0}, {-90, 90}, {0, -90}}, TouchEvent::Ended, true},
      {"off and back", 5, {{91, 0}, {0, 0}}, TouchEvent::Ended, false},
      {"below the square and back", 8, {{0, 90.5f}, {0, 0}}, TouchEvent::Ended, false},
      // The zoo and the jungle lie 220 apart: the press leaves the zoo on the way.
      {"onto another place", 2, {{110, -10}, {220, -20}}, TouchEvent::Ended, false},
      {"cancelled on it", 7, {{10, 10}}, TouchEvent::Cancelled, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new map for each case, because a selection leaves the map and changes the current level.
    Map m;
    FunPuzzleLevelSelection* map = m.open();
    ASSERT_NE(map, nullptr);
    const engine::Point at = m.h.centreOf(std::to_string(c.place));
    auto& touch = m.h.engine->touch();
    auto& overlay = *map->overlays()[static_cast<size_t>(c.place - 1)];
    touch.inject(TouchEvent::Began, at.x, at.y);
    EXPECT_TRUE(overlay.isVisible);
    // With no moves the release falls where the press began, otherwise at the last move.
    engine::Point now = at;
    for (engine::Point d : c.moves) {
      now = {at.x + d.x, at.y + d.y};
      touch.inject(TouchEvent::Moved, now.x, now.y);
    }
    touch.inject(c.end, now.x, now.y);
    EXPECT_FALSE(overlay.isVisible);
    // Refused presses wait the same 600 ms, so a level that opened late would be caught.
    m.h.advance(600);
    if (c.selects) {
      EXPECT_EQ(m.h.scene(), "scene.Fun.FunPuzzleActivity");
      EXPECT_EQ(m.h.s().GameController->getCurrentGame()->getCurrentLevel(), c.place);
      EXPECT_FLOAT_EQ(m.h.s().soundController->bgVolumeValue(), 0.1f);
    } else {
      EXPECT_EQ(m.h.scene(), FunPuzzleLevelSelection::kName);
      // Level 1 is the starting value, and the refused cases press places 5, 8 and 2, so a wrongly
      // stored choice would show here.
      EXPECT_EQ(m.h.s().GameController->getCurrentGame()->getCurrentLevel(), 1);
    }
  }
}

TEST(FunPuzzleMap, AnyPlaceOpensItsLevelAndHomeReturnsToTheMenuWithTheCategoryCurrent) {
  Map m;
  ASSERT_NE(m.open(), nullptr);
  ASSERT_TRUE(m.h.tapAndSettle("6"));
  EXPECT_EQ(m.h.scene(), "scene.Fun.FunPuzzleActivity");
  EXPECT_EQ(m.h.s().GameController->getCurrentGame()->getCurrentLevel(), 6);
  // Two steps back: the first home leaves the level for the map, the second leaves the map for the
  // menu.
  ASSERT_TRUE(m.h.tapAndSettle("home"));
  EXPECT_EQ(m.h.scene(), FunPuzzleLevelSelection::kName);
  ASSERT_TRUE(m.h.tapAndSettle("home"));
  EXPECT_EQ(m.h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(m.h.s().GameController->getCurrentGame()->getId(), "fun_adventures_game");
}
