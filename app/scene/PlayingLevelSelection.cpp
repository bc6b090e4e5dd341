/*
 * Lays out a sideways scrolling level map and fills it with themed pictures. On create the current
 * game supplies the levels, the theme key and the current level; the theme and icon tables are
 * loaded, then path pieces, decorations and icons go into one group inside the scroll view, in
 * that order from back to front. Path and icons share that group's origin, so the place tables and
 * the piece widths must stay in step. Show comes later and relies on the scroll view and level
 * that create stored.
 */
#include "app/scene/PlayingLevelSelection.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Text.hpp"
#include "engine/platform/Console.hpp"
#include "engine/scene/SceneOptions.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

namespace ui = LevelSelectionUIPrms;
using engine::Color;
using engine::Group;
using engine::Image;

namespace {

constexpr const char* kFont = "fonts/Chewy.ttf";
constexpr float kStartPieceW = 174, kStartPieceH = 544;
constexpr float kPieceW = 624, kPieceH = 597;
constexpr float kScrollEndMargin = 240;

// Icons come in groups of three: the first stands alone at kGroupFirstX, the other two share
// kGroupOtherX, one above the other. Neighbouring groups lie about 623 apart, the step between
// path pieces, so a change to the piece width needs new tables.
constexpr std::array<float, 15> kGroupFirstX = {20,   646,  1268, 1890, 2514, 3136, 3758, 4385,
                                                5004, 5627, 6252, 6876, 7497, 8120, 8744};
constexpr std::array<float, 15> kGroupOtherX = {326,  950,  1574, 2195, 2820, 3442, 4066, 4690,
                                                5312, 5936, 6558, 7183, 7804, 8426, 9051};

std::string themePicture(const char* file) {
  return std::string("assets/desert_garden_theme/") + file;
}

std::shared_ptr<Image> picture(Group& parent, const char* file, float w, float h, float x, float y,
                               Color tint = {1, 1, 1, 1}) {
  auto img = engine::make<Image>(&parent, themePicture(file), w, h);
  img->setPosition(x, y);
  img->tint = tint;
  return img;
}

// The cast to unsigned char is needed because toupper is undefined for negative char values other
// than EOF.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Places count from 1. For i = 5, k is 1 and the remainder 1, which gives x = 950, y = -90. The
// range check keeps k within the 15 table entries; a place outside it yields the origin.
engine::Point PlayingLevelSelection::iconPlace(int i) {
  if (i < 1 || i > kIconPlaces) return {0, 0};
  int k = (i - 1) / 3;
  switch ((i - 1) % 3) {
    case 0:
      return {kGroupFirstX[k], 10};
    case 1:
      return {kGroupOtherX[k], -90};
    default:
      return {kGroupOtherX[k], 110};
  }
}

// One start piece plus one piece for each begun group of three: 0 levels give 1, 1 to 3 give 2,
// and 4 give 3. A negative count is treated as 0.
int PlayingLevelSelection::pathPieceCount(int levels) {
  return (std::max(levels, 0) + 2) / 3 + 1;
}

// Scroll positions are negative to the right. With width 1000 and the last icon at 9051, level 7
// at x 1268 gives 500 - 1268 - 100 = -868, which centres it. Level 1 at x 20 gives 380, cut to 0
// so that no gap opens on the left. Level 45 gives -8651, within one width of the end, so the
// result is -9051 + 800 = -8251 and the last icon appears at 100 + 9051 - 8251 = 900.
float PlayingLevelSelection::initialScroll(float width, float currentIconX, float lastIconX) {
  float s = width / 2 - currentIconX - kPathLeft;
  if (s >= 0) s = 0;
  // Near the end of the path, show the last icon well inside the view rather than centred.
  if (s - width <= -lastIconX) s = -lastIconX + 0.8f * width;
  return s;
}

bool PlayingLevelSelection::wantsHintScroll(bool showNextContentAnimation, int currentLevel) {
  return showNextContentAnimation && currentLevel >= 1 && currentLevel <= 3;
}

// Callers rely on both ends being possible and on nothing outside them: the garden takes 1 off
// draw(1, trees) to index the tree list.
int PlayingLevelSelection::draw(int a, int b) {
  return s_.utility->randomInt(a, b);
}

void PlayingLevelSelection::create(const engine::SceneOptions&) {
  const Geometry& geo = s_.geometry;
  GamePtr game = s_.GameController->getCurrentGame();
  std::vector<LevelPrms> levels = game ? game->getLevels() : std::vector<LevelPrms>{};
  std::string themeKey = game && game->themeColor ? *game->themeColor : ui::kDefaultTheme;
  theme_ = ui::getThemePrms(ui::load(*s_.fileUtility), themeKey);
  LevelIconPrms::IconTable iconTable = LevelIconPrms::load(*s_.fileUtility);
  // Points into iconTable, so the table must stay alive until the icons are built. It stays null
  // when the game has no icon rows.
  const LevelIconPrms::ActivityIcons* rows = nullptr;
  if (game)
    if (auto it = iconTable.find(game->getId()); it != iconTable.end()) rows = &it->second;
  currentLevel_ = game ? game->getCurrentLevel() : 1;

  // The same widened width goes to initialScroll, otherwise the current icon would be centred for
  // a narrower view.
  const float width = geo._W + geo.androidExtraSidesWidth;
  scrollView_ = std::make_shared<engine::ScrollView>(s_.engine, width, geo._H);
  scrollView_->id = "level_map";
  scrollView_->setPosition(geo._w, geo._h);
  scrollView_->setBackgroundColor(ui::color(theme_.bgColor));
  scrollView_->horizontalScroll = true;
  scrollView_->verticalScroll = false;
  view->insert(scrollView_);
  setScrollView(scrollView_);

  auto path = engine::make<Group>(scrollView_.get());
  path->id = "path";
  path->setPosition(kPathLeft, geo._h);
  layPath(*path, pathPieceCount(static_cast<int>(levels.size())));

  int placed = std::min(static_cast<int>(levels.size()), kIconPlaces);
  if (static_cast<int>(levels.size()) > kIconPlaces)
    engine::consoleLine("level map: " + std::to_string(levels.size()) + " levels, only the first " +
                        std::to_string(kIconPlaces) + " have a place");
  for (int i = 1; i <= placed; ++i) {
    const std::string& levelName = levels[i - 1].name;
    // Made afresh for each level, so a level without a row gets the defaults and not its
    // neighbour's look.
    LevelIconPrms::IconPrms prms;
    if (rows)
      if (auto it = rows->find(levelName); it != rows->end()) prms = it->second;
    auto icon = buildIcon(prms, i);
    icon->id = levelName.empty() ? "level_" + std::to_string(i) : levelName;
    engine::Point p = iconPlace(i);
    icon->setPosition(p.x, p.y);
    path->insert(icon);
    icons_.push_back(icon);
  }

  float lastX = placed > 0 ? iconPlace(placed).x : 0;
  // A current level without a placed icon counts as x = 0, which opens the map as if at the start
  // of the path.
  float currentX = currentLevel_ >= 1 && currentLevel_ <= placed ? iconPlace(currentLevel_).x : 0;
  scrollView_->setScrollWidth(lastX + kScrollEndMargin);
  scrollView_->scrollToPosition(initialScroll(width, currentX, lastX), std::nullopt, kInitialScrollMs);

  addHomeButton();
}

// Positions are piece centres, so each step adds half of both widths less the overlap: the start
// piece sits at 87, the next at 87 + 87 + 312 - 1 = 485, and later ones 623 apart.
void PlayingLevelSelection::layPath(Group& path, int pieces) {
  const Color tint = ui::color(theme_.pathColor);
  std::vector<float> decorated;
  float x = kStartPieceW / 2, prevW = kStartPieceW;
  for (int k = 1; k <= pieces; ++k) {
    bool start = k == 1;
    if (!start) x += prevW / 2 + kPieceW / 2 - 1;  // each piece overlaps the one before by 1
    auto piece = engine::make<Image>(&path, themePicture(start ? "map_path_1.png" : "map_path_2.png"),
                                     start ? kStartPieceW : kPieceW, start ? kStartPieceH : kPieceH);
    piece->id = "path_piece";
    // The start piece is 53 lower in height than the others; moving it down by half of that, 26.5,
    // brings the bottom edges level.
    piece->setPosition(x, start ? 26.5f : 0);
    piece->tint = tint;
    pieces_.push_back(piece);
    if (!start) decorated.push_back(x);
    prevW = start ? kStartPieceW : kPieceW;
  }
  // Above every piece, so that no piece covers its neighbour's decoration.
  for (float dx : decorated) {
    auto d = decoration();
    d->setPosition(dx, 0);
    path.insert(d);
  }
}

// The group is returned without a parent, because layPath inserts it only after the last piece.
// The ground layers go in first so that plants and stones lie over them.
std::shared_ptr<Group> PlayingLevelSelection::decoration() {
  auto g = std::make_shared<Group>();
  g->id = "path_decoration";
  const Color ground = ui::color(theme_.bgColor, 10);
  picture(*g, "map_dark_layer_1.png", 227, 272, -180, -330, ground);
  picture(*g, "map_dark_layer_2.png", 227, 328, 150, 372, ground);
  picture(*g, "map_dark_layer_3.png", 73, 137, 20, -262, ground);
  if (theme_.isDesert())
    addDesertDecoration(*g);
  else
    addGardenDecoration(*g);
  return g;
}

void PlayingLevelSelection::addDesertDecoration(Group& g) {
  const ui::LowerPlant& lp = theme_.lowerPlant;
  // The stone, at the upper left.
  picture(g, "garden_stone_shade.png", 97, 47, -246, -222, ui::color(theme_.stoneShadeColor));
  picture(g, "garden_stone_surface.png", 99, 60, -250, -234, ui::color(theme_.stoneSurfaceColor));

  // The low plant, lower right.
  auto low = engine::make<Group>(&g);
  low->setPosition(222, 246);
  picture(*low, "desert_lower_plant_big_shade.png", 46, 16, -22, 58,
          ui::color(theme_.bgColor, lp.smallShade));
  picture(*low, "desert_lower_plant_small_shade.png", 33, 15, 26, 60, ui::color(theme_.bgColor, lp.bigShade));
  picture(*low, "desert_lower_plant_body.png", 109, 122, 0, 0, ui::color(lp.bodyColor));
  const Color line = ui::color(lp.lineColor);
  picture(*low, "desert_lower_plant_line_2.png", 12, 117, -16, -4, line);
  picture(*low, "desert_lower_plant_line_2.png", 12, 117, 16, -4, line)->rotation = 180;
  picture(*low, "desert_lower_plant_line_1.png", 26, 26, -30, -28, line)->rotation = -6;
  picture(*low, "desert_lower_plant_line_1.png", 26, 26, 30, -24, line)->rotation = -82;

  // The upper plant, top right.
  auto up = engine::make<Group>(&g);
  up->setPosition(120, -262);
  const Color dark{105 / 255.0f, 137 / 255.0f, 58 / 255.0f, 1};
  const Color middle{130 / 255.0f, 169 / 255.0f, 71 / 255.0f, 1};
  // The same two greens as above, in the form that ui::color takes together with a shade value for
  // the leaf lines.
  const ui::Rgb darkRgb{105, 137, 58}, middleRgb{130, 169, 71};
  picture(*up, "desert_lower_plant_big_shade.png", 46, 16, 0, 40, ui::color(theme_.bgColor, 20));
  picture(*up, "desert_black_leaves.png", 44, 74, -34, -6, dark);
  picture(*up, "desert_black_leaves_line.png", 9, 61, -34, -6, ui::color(darkRgb, 30));
  picture(*up, "desert_black_middle_leaves.png", 108, 86, 0, 0, middle);
  picture(*up, "desert_black_middle_leaves_line.png", 93, 75, 0, 0, ui::color(middleRgb, 30));
  picture(*up, "desert_black_front_leaves.png", 54, 64, 30, 8, dark);
  picture(*up, "desert_black_front_leaves_line.png", 39, 54, 30, 8, ui::color(darkRgb, 30));

  // Cactus and pebble are drawn by chance, separately for each piece, so neighbouring pieces can
  // differ. The cactus scale runs from 0.5 to 0.9, that is 30 x 45 up to 54 x 81.
  if (draw(1, 2) == 1) {
    auto cactus = engine::make<Image>(&g, themePicture("desert_cactus.png"), 60, 90);
    float s = static_cast<float>(draw(5, 9)) / 10;
    cactus->setSize(60 * s, 90 * s);
    cactus->setPosition(-40, -236);
  }
  if (draw(1, 2) == 1) {
    float s = static_cast<float>(draw(5, 7)) / 10;
    auto pebble = engine::make<Image>(&g, themePicture("desert_stone.png"), 50 * s, 36 * s);
    pebble->setPosition(static_cast<float>(-draw(250, 310)), static_cast<float>(-draw(50, 200)));
  }
}

void PlayingLevelSelection::addGardenDecoration(Group& g) {
  const int trees = static_cast<int>(theme_.trees.size());
  const std::array<engine::Point, 2> treeAt = {{{-240, -228}, {262, 262}}};
  for (const engine::Point& at : treeAt) {
    // With an empty list there is no index to draw, so the trees are left out and the rest of the
    // garden is still built. Both places draw on their own and may get the same tree.
    if (trees == 0) break;
    const ui::Tree& tree = theme_.trees[static_cast<size_t>(draw(1, trees) - 1)];
    auto t = engine::make<Group>(&g);
    t->setPosition(at.x, at.y);
    picture(*t, "garden_tree_shade.png", 37, 19, 0, 76,
            ui::color(theme_.bgColor, static_cast<float>(tree.shade)));
    picture(*t, "garden_tree_upper_part.png", 108, 95, 0, -100, ui::color(tree.uperPartColor));
    picture(*t, "garden_tree_lower_part.png", 34, 148, 0, 0, ui::color(tree.lowerPartColor));
  }
  const Color butterfly = ui::color(theme_.butterFlyColor);
  picture(g, "garden_butter_fly.png", 52, 53, -60, -258, butterfly);
  picture(g, "garden_butter_fly.png", 52, 53, 120, 246, butterfly)->rotation = 12;
  picture(g, "garden_stone_shade.png", 97, 47, 44, -232, ui::color(theme_.stoneShadeColor));
  picture(g, "garden_stone_surface.png", 99, 60, 40, -244, ui::color(theme_.stoneSurfaceColor));

  // Stands at the left of the piece; the caller picks the height. The two calls below toss
  // separately, so a piece has no flower, one above the middle, one below it, or both.
  auto flower = [&](float y) {
    float s = static_cast<float>(draw(5, 9)) / 10;
    auto f = engine::make<Image>(&g, themePicture("garden_flower.png"), 50 * s, 50 * s);
    f->setPosition(static_cast<float>(-draw(250, 310)), y);
  };
  if (draw(1, 2) == 1) flower(static_cast<float>(-draw(50, 200)));
  if (draw(1, 2) == 1) flower(static_cast<float>(draw(100, 200)));
}

// A picture path takes precedence over text, and the bottom text is added in either case. The icon
// comes back already registered as a level item but without a parent; create names, places and
// inserts it.
std::shared_ptr<Group> PlayingLevelSelection::buildIcon(const LevelIconPrms::IconPrms& prms, int level) {
  const LevelIconPrms::ColorSet& set = prms.bgPrms;
  auto icon = std::make_shared<Group>();
  picture(*icon, "level_icon_shade.png", 181, 100, 1.5f, 38, ui::color(set.gardenShadeColor));
  picture(*icon, "level_icon_white_border.png", 151, 136, 0, 0);
  picture(*icon, "level_icon_colored.png", 136, 121, 0, 0, ui::color(set.iconColor));
  const Color textColor = ui::color(set.textColor);
  if (!prms.path.empty()) {
    auto size = engine::imageFileSize(s_.engine.files(), prms.path);
    // If the file's size can't be read, 100 x 100 stands in before scaling.
    float w = size ? static_cast<float>(size->first) : 100, h = size ? static_cast<float>(size->second) : 100;
    auto img = engine::make<Image>(icon.get(), prms.path, w * prms.scale, h * prms.scale);
    img->id = "icon_picture";
    img->setPosition(prms.xFactor, prms.yFactor);
  } else if (!prms.text.empty()) {
    auto label = engine::make<engine::Text>(icon.get(), s_.engine.fonts(), upper(prms.text), kFont, 100);
    label->id = "icon_text";
    label->color = textColor;
    label->align = engine::TextAlign::Center;
    label->setWidth(label->measured().width + 20);
    label->setPosition(prms.xFactor, prms.yFactor + 4);
  }
  if (prms.bottomText) {
    auto second = engine::make<engine::Text>(icon.get(), s_.engine.fonts(), prms.bottomText->text, kFont,
                                             prms.bottomText->fontSize);
    second->id = "icon_bottom_text";
    second->color = textColor;
    second->align = engine::TextAlign::Center;
    second->setPosition(prms.bottomText->x, prms.bottomText->y);
  }
  // The border picture tinted black at a tenth of full opacity darkens the icon while pressed. It
  // is added last so that it covers picture and texts.
  auto pressed = picture(*icon, "level_icon_white_border.png", 151, 136, 0, 0, {0, 0, 0, 1});
  pressed->id = "pressed";
  pressed->alpha = 0.1f;
  pressed->isVisible = false;

  LevelItem item;
  item.level = level;
  // The callbacks hold the picture weakly, so they don't keep it alive and do nothing once it is
  // gone.
  std::weak_ptr<Image> look = pressed;
  item.showEffect = [look] {
    if (auto p = look.lock()) p->isVisible = true;
  };
  item.hideEffect = [look] {
    if (auto p = look.lock()) p->isVisible = false;
  };
  addLevelItem(icon, std::move(item));
  return icon;
}

void PlayingLevelSelection::show(engine::ScenePhase phase, const engine::SceneOptions& options) {
  GamePtr game = s_.GameController->getCurrentGame();
  if (phase == engine::ScenePhase::Will) {
    logEvent("Screen Opened", {{"screen_name", kScreenName}, {"game_id", game ? game->getId() : ""}});
    return;
  }
  // Stays false if the params are not an object, or the entry is missing or not a boolean;
  // get<bool> would throw on another type.
  bool showNext = false;
  if (options.params.is_object())
    if (auto it = options.params.find("showNextContentAnimation");
        it != options.params.end() && it->is_boolean())
      showNext = it->get<bool>();
  if (!scrollView_ || !wantsHintScroll(showNext, currentLevel_)) return;
  std::weak_ptr<engine::ScrollView> weak = scrollView_;
  // The way back starts from the first scroll's completion callback, so the two moves run one
  // after the other. The weak pointer covers a view that is gone by then.
  scrollView_->scrollToPosition(kHintScrollX, std::nullopt, kHintScrollMs, [weak] {
    if (auto v = weak.lock()) v->scrollToPosition(0, std::nullopt, kHintScrollMs);
  });
}

// With the theme reset, the next create falls back to the default theme unless a new one has been
// set.
void PlayingLevelSelection::clearKeptState() {
  if (GamePtr game = s_.GameController->getCurrentGame()) game->themeColor.reset();
}

}  // namespace app
