/*
 * Lays out one picture card per level of the current game in a sideways-scrolling strip and
 * carries the scroll position from one visit to the next. create fills the strip, registers the
 * cards with the base class as level items and fits the scroll width to them. hide stores the
 * position in the globals and show reads it back, unless clearKeptState has zeroed it on the way
 * out.
 */
#include "app/scene/Colors/ColorDrawingLevelSelection.hpp"

#include <cmath>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/sceneWidgets/DrawingGame/DrawingData.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

// Levels count from 1 and fill a column of two before moving right. Level 1 lies at (175, 125),
// level 2 below it at (175, 375), and level 3 starts column 2 at (525, 125).
engine::Point ColorDrawingLevelSelection::itemPlace(int level) {
  const int column = (level + 1) / 2, row = (level - 1) % 2 + 1;
  return {(static_cast<float>(column) - 0.5f) * kColumn, (static_cast<float>(row) - 0.5f) * kRow};
}

void ColorDrawingLevelSelection::create(const engine::SceneOptions&) {
  const Geometry& geo = s_.geometry;
  auto bg = engine::make<engine::Image>(view.get(), kBackground, geo._WC, geo._HC);
  bg->id = "background";
  bg->setPosition(geo._w, geo._h);

  GamePtr game = s_.GameController->getCurrentGame();
  const std::vector<LevelPrms> levels = game ? game->getLevels() : std::vector<LevelPrms>{};
  const std::vector<ColouringPicture> table = DrawingData::load(s_.engine.files());

  scrollView_ = std::make_shared<engine::ScrollView>(s_.engine, geo._W, 500);
  scrollView_->id = "picture_list";
  scrollView_->setPosition(geo._w, geo._h);
  scrollView_->horizontalScroll = true;
  scrollView_->verticalScroll = false;
  scrollView_->hideBackground();
  scrollView_->setScrollHeight(geo._H);
  // A first width only; it is replaced below, once the number of columns is known.
  scrollView_->setScrollWidth(geo._W + 100);
  view->insert(scrollView_);
  setScrollView(scrollView_);

  strip_ = std::make_shared<engine::Group>();
  strip_->id = "picture_strip";
  strip_->setPosition(kStripX, kStripY);
  for (size_t i = 0; i < levels.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    auto item = engine::make<engine::Group>(strip_.get());
    item->id = levels[i].name.empty() ? "level_" + std::to_string(level) : levels[i].name;
    const engine::Point at = itemPlace(level);
    item->setPosition(at.x, at.y);
    engine::make<engine::Image>(item.get(), kCard, 300, 200)->id = "card";
    // The fallback stays both when the level has no row and when its row names no sketch.
    std::string outline = kFallbackOutline;
    if (auto row = DrawingData::row(table, level); row && !row->completeSketch.empty())
      outline = row->completeSketch;
    engine::make<engine::Image>(item.get(), outline, 240, 150)->id = "card_outline";
    auto shade = engine::make<engine::Rect>(item.get(), 300, 200);
    shade->id = "card_pressed";
    shade->setFillColor({0, 0, 0, 0.1f});
    shade->isVisible = false;
    std::weak_ptr<engine::Rect> weakShade = shade;
    addLevelItem(item, {.level = level,
                        .showEffect =
                            [weakShade] {
                              if (auto s = weakShade.lock()) s->isVisible = true;
                            },
                        .hideEffect =
                            [weakShade] {
                              if (auto s = weakShade.lock()) s->isVisible = false;
                            },
                        .bounds = nullptr});
  }
  scrollView_->insert(strip_);
  // The strip's own width: its cards' left edge to the last column's right edge.
  const int columns = static_cast<int>((levels.size() + 1) / 2);
  // Cards are 300 wide in columns of 350, so one gap of 50 comes off: 7 or 8 levels make 4 columns
  // and 4 * 350 - 50 = 1350, to which the margin adds 220.
  const float stripWidth = columns > 0 ? static_cast<float>(columns) * kColumn - (kColumn - 300) : 0;
  scrollView_->setScrollWidth(stripWidth + kScrollMargin);

  addHomeButton();
}

void ColorDrawingLevelSelection::show(engine::ScenePhase phase, const engine::SceneOptions& options) {
  LevelSelectionScene::show(phase, options);
  if (phase != engine::ScenePhase::Will) return;
  leavingHome_ = false;
  const float kept = s_.globals.colorDrawringScrollViewX;
  // 0 stands for nothing kept, and the strip then stays where create put it.
  if (kept != 0 && scrollView_) scrollView_->setContentPosition(kept, std::nullopt);
}

void ColorDrawingLevelSelection::hide(engine::ScenePhase phase) {
  // Read in Will, since the frame's hide removes the scene in Did.
  if (phase == engine::ScenePhase::Will && !leavingHome_ && scrollView_)
    s_.globals.colorDrawringScrollViewX = scrollView_->getContentPosition().x;
  LevelSelectionScene::hide(phase);
}

// The flag must go up together with the zero, or the hide that follows would write the current
// position over it.
void ColorDrawingLevelSelection::clearKeptState() {
  leavingHome_ = true;
  s_.globals.colorDrawringScrollViewX = 0;
}

}  // namespace app
