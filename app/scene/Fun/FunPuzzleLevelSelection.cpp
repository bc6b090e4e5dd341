/*
 * Shows the puzzle's level map: an island with eight places, each of them a level to press. create
 * walks the table of places, numbers them from 1, and registers each with the base class as a
 * level item whose overlay appears while the press effect is on. The base class takes care of the
 * selection itself.
 */
#include "app/scene/Fun/FunPuzzleLevelSelection.hpp"

#include <string>

#include "app/Services.hpp"
#include "engine/display/Image.hpp"

namespace app {

// The order of the entries is the order of the levels, so moving one changes which level it opens.
// The numbers are offsets from the map's centre: the second entry, the zoo, is level 2 and lies
// 190 above the middle.
const std::array<FunPuzzleLevelSelection::Place, 8>& FunPuzzleLevelSelection::places() {
  static const std::array<Place, 8> table = {{
      {"assets/shape_puzzle/level_selection/farm.png", "assets/shape_puzzle/level_selection/farm_overlay.png",
       -250, -170},
      {"assets/shape_puzzle/level_selection/zoo.png", "assets/shape_puzzle/level_selection/zoo_overlay.png",
       0, -190},
      {"assets/shape_puzzle/level_selection/jungle.png",
       "assets/shape_puzzle/level_selection/jungle_overlay.png", 220, -210},
      {"assets/shape_puzzle/level_selection/doctor_clinic.png",
       "assets/shape_puzzle/level_selection/doctor_clinic_overlay.png", -250, 0},
      {"assets/shape_puzzle/level_selection/workshop.png",
       "assets/shape_puzzle/level_selection/workshop_overlay.png", -15, -10},
      {"assets/shape_puzzle/level_selection/firehouse.png",
       "assets/shape_puzzle/level_selection/firehouse_overlay.png", 300, -10},
      {"assets/shape_puzzle/level_selection/park.png", "assets/shape_puzzle/level_selection/park_overlay.png",
       -150, 130},
      {"assets/shape_puzzle/level_selection/kitchen.png",
       "assets/shape_puzzle/level_selection/kitchen_overlay.png", 140, 110},
  }};
  return table;
}

void FunPuzzleLevelSelection::create(const engine::SceneOptions&) {
  const Geometry& geo = s_.geometry;
  // The group sits at the screen's centre, so the background and the island need no position of
  // their own.
  map_ = engine::make<engine::Group>(view.get());
  map_->id = "puzzle_map";
  map_->setPosition(geo._w, geo._h);
  engine::make<engine::Image>(map_.get(), kBackground, geo._WC, geo._HC)->id = "background";
  engine::make<engine::Image>(map_.get(), kIsland, kIslandWidth, kIslandHeight)->id = "island";

  int level = 0;
  for (const Place& p : places()) {
    ++level;
    auto place = engine::make<engine::Group>(map_.get());
    place->id = std::to_string(level);
    place->setPosition(p.x, p.y);
    auto picture = engine::make<engine::Image>(place.get(), p.path, kPlaceSize, kPlaceSize);
    auto overlay = engine::make<engine::Image>(place.get(), p.overlayImg, kPlaceSize, kPlaceSize);
    overlay->alpha = kOverlayAlpha;
    // Hidden until showEffect; it has the picture's size and place and so covers it exactly.
    overlay->isVisible = false;
    // Weak, so that the item's callbacks don't keep the overlay alive once the map is gone.
    std::weak_ptr<engine::Image> weak = overlay;
    addLevelItem(place, {.level = level,
                         .showEffect =
                             [weak] {
                               if (auto o = weak.lock()) o->isVisible = true;
                             },
                         .hideEffect =
                             [weak] {
                               if (auto o = weak.lock()) o->isVisible = false;
                             },
                         .bounds = picture});
    // Both lists grow together: index level - 1 gives a level's place and its overlay.
    places_.push_back(place);
    overlays_.push_back(overlay);
  }
  // Added last, to lie above the map.
  addHomeButton();
}

}  // namespace app
