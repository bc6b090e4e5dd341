/*
 * Opens the level map through the app and checks where it scrolls, what it draws and which touches
 * select a level. The placing rules are first tested as plain functions, whose results then serve
 * as expected values for the map on screen. Each harness has to reach the menu before a map is
 * opened, and the helpers look the map up anew on each call because selecting a level or going
 * home removes it. Maps that do not scroll are covered by a small scene defined here, and the last
 * test drives the built program with a script.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/PlayingLevelSelection.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"
#include "support/AppSteps.hpp"
#include "support/MissingAssets.hpp"
#include "support/RunCommand.hpp"
#include "support/StandIn.hpp"

using app::PlayingLevelSelection;
using apptest::Harness;
using apptest::HarnessOptions;
using apptest::openMap;
using apptest::tapThumbnail;
using engine::TouchEvent;

namespace {

// Null while no map exists. scrollX and icon use the result unchecked, so they may be called only
// while a map is open.
PlayingLevelSelection* levelMap(Harness& h) {
  return dynamic_cast<PlayingLevelSelection*>(h.scenes().getScene(PlayingLevelSelection::kName));
}

// Negative once the map has moved towards later levels: -978 means that the content lies 978 units
// to the left of its start.
float scrollX(Harness& h) {
  return levelMap(h)->scrollView()->getContentPosition().x;
}

// Searches direct children only and returns a pointer that owns nothing, valid as long as the
// group keeps the child.
engine::DisplayObject* childById(engine::Group& g, const std::string& id) {
  for (const auto& c : g.children())
    if (c->id == id) return c.get();
  return nullptr;
}

// Finds an image by its asset name, for parts looked up without an id; the first match wins.
engine::Image* childImage(engine::Group& g, const std::string& name) {
  for (const auto& c : g.children())
    if (auto* img = dynamic_cast<engine::Image*>(c.get()); img && img->name() == name) return img;
  return nullptr;
}

// The name has the form "level_3", counted from 1. Null when the map has no such level.
engine::Group* icon(Harness& h, const std::string& levelName) {
  for (const auto& i : levelMap(h)->icons())
    if (i->id == levelName) return i.get();
  return nullptr;
}

engine::Color rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Counts the visits of a level scene that a test puts in place of the real one.
class CountingScene : public engine::Scene {
 public:
  explicit CountingScene(int& shows) : shows_(shows) {}
  // Counts only the Will phase, so that a visit which also goes through Did is not counted twice.
  void show(engine::ScenePhase p, const engine::SceneOptions&) override {
    if (p == engine::ScenePhase::Will) ++shows_;
  }

 private:
  int& shows_;
};

}  // namespace

TEST(LevelMap, InitialScrollCentresTheCurrentLevelOrShowsTheEndOfThePath) {
  struct Case {
    float width, currentX, lastX, expected;
  };
  // Centring puts the icon in the middle of the screen and allows for the path's own offset of
  // 100: for level 6 that is 570 - 950 - 100 = -480. Level 1 would come to 450, which is held at
  // 0. Level 7 would come to -798, yet -978 is expected, so the end rule replaces the centred
  // value and is not merely a limit on it.
  const Case cases[] = {
      {1140, 1890, 1890, -978},  // level 10 of 10: the end rule
      {1140, 20, 1890, 0},       // level 1: never scrolled left of the start
      {1140, 0, 1890, 0},        // no icon for the current level
      {1140, 950, 1890, -480},   // level 6 of 10: centred
      {1140, 1268, 1890, -978},  // level 7 of 10: the end rule wins over centring
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(PlayingLevelSelection::initialScroll(c.width, c.currentX, c.lastX), c.expected)
        << c.currentX;

  // Through the app on a screen 1140 units wide.
  for (auto [level, expected] : {std::pair{10, -978.0f}, {1, 0.0f}, {6, -480.0f}}) {
    SCOPED_TRACE(level);
    HarnessOptions o;
    // The same width as in the table above, so the scroll positions worked out there must come
    // back from the real map.
    o.width = 1140;
    Harness h(o);
    h.toMenu();
    openMap(h, "123_trace_game", level);
    EXPECT_FLOAT_EQ(levelMap(h)->scrollView()->width(), 1140);
    EXPECT_FLOAT_EQ(scrollX(h), expected);
  }
}

TEST(LevelMap, PathPiecesIconPlacesAndScrollWidthFollowTheLevels) {
  // One start piece, then one more piece for every three levels begun: 10 levels need 1 + 4 = 5
  // pieces, 3 levels need 2 and a fourth level brings the third. Without levels the start piece
  // remains.
  for (auto [levels, pieces] : {std::pair{0, 1}, {1, 2}, {3, 2}, {4, 3}, {10, 5}, {26, 10}, {45, 16}})
    EXPECT_EQ(PlayingLevelSelection::pathPieceCount(levels), pieces) << levels;
  EXPECT_FLOAT_EQ(PlayingLevelSelection::iconPlace(1).x, 20);
  EXPECT_FLOAT_EQ(PlayingLevelSelection::iconPlace(1).y, 10);
  EXPECT_FLOAT_EQ(PlayingLevelSelection::iconPlace(44).x, 9051);
  EXPECT_FLOAT_EQ(PlayingLevelSelection::iconPlace(44).y, -90);
  EXPECT_FLOAT_EQ(PlayingLevelSelection::iconPlace(45).y, 110);

  Harness h;
  testsupport::NoMissingAssets noMissing(h.files());
  h.toMenu();
  openMap(h, "123_trace_game");
  PlayingLevelSelection& map = *levelMap(h);
  const auto& pieces = map.pathPieces();
  ASSERT_EQ(pieces.size(), 5u);  // the start piece and four repeating pieces for ten levels
  EXPECT_EQ(pieces[0]->name(), "assets/desert_garden_theme/map_path_1.png");
  EXPECT_FLOAT_EQ(pieces[0]->x, 87);
  EXPECT_FLOAT_EQ(pieces[0]->y, 26.5f);
  // After the start piece the places advance by a fixed 623: 485, 1108, 1731, 2354.
  const float xs[] = {87, 485, 1108, 1731, 2354};  // each overlaps the one before by 1
  for (size_t i = 1; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i]->name(), "assets/desert_garden_theme/map_path_2.png");
    EXPECT_FLOAT_EQ(pieces[i]->x, xs[i]);
    EXPECT_FLOAT_EQ(pieces[i]->y, 0);
    EXPECT_EQ(pieces[i]->tint, rgb(182, 221, 215));
  }
  int decorations = 0;
  // The path group is reached through one of its pieces; the decorations are its children too,
  // told apart by their id.
  engine::Group& path = *pieces[0]->parent();
  for (const auto& c : path.children()) decorations += c->id == "path_decoration";
  EXPECT_EQ(decorations, 4);
  EXPECT_FLOAT_EQ(path.x, 100);
  EXPECT_FLOAT_EQ(path.y, 320);

  ASSERT_EQ(map.icons().size(), 10u);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(map.icons()[i - 1]->id, "level_" + std::to_string(i));
    EXPECT_FLOAT_EQ(map.icons()[i - 1]->x, PlayingLevelSelection::iconPlace(i).x);
    EXPECT_FLOAT_EQ(map.icons()[i - 1]->y, PlayingLevelSelection::iconPlace(i).y);
  }
  // The last icon stands at 1890, and 240 more units leave room for it and the margin after it.
  EXPECT_FLOAT_EQ(map.scrollView()->scrollWidth(), 1890 + 240);
  EXPECT_FALSE(map.scrollView()->verticalScroll);
}

// Visits four activities in one harness, going home between them. References to icons and their
// children belong to the map that was open at the time and must not be used after that map's home
// tap.
TEST(LevelMap, IconsShowTheirActivitysRows) {
  Harness h;
  testsupport::NoMissingAssets noMissing(h.files());
  h.toMenu();
  // Gives a readable word instead of failing on a null pointer when an icon has no such text, so
  // that the comparison reports what was missing.
  auto label = [](engine::Group& g, const char* id) {
    auto* t = dynamic_cast<engine::Text*>(childById(g, id));
    return t ? t->text() : "(none)";
  };
  auto disc = [](engine::Group& g) {
    auto* img = childImage(g, "assets/desert_garden_theme/level_icon_colored.png");
    return img ? img->tint : engine::Color{};
  };

  openMap(h, "123_trace_game");
  // Levels count from 1 but the digits start at 0, so level_1 shows "0" and level_10 shows "9".
  engine::Group& zero = *icon(h, "level_1");
  EXPECT_EQ(label(zero, "icon_text"), "0");
  EXPECT_EQ(disc(zero), rgb(110, 188, 130));  // lightGreen
  EXPECT_EQ(dynamic_cast<engine::Text*>(childById(zero, "icon_text"))->color, rgb(254, 235, 21));
  EXPECT_EQ(label(*icon(h, "level_10"), "icon_text"), "9");
  EXPECT_EQ(disc(*icon(h, "level_10")), rgb(246, 175, 171));  // lightPink
  // The pressed overlay is part of the icon from the beginning and merely hidden, so a press only
  // has to switch its visibility.
  auto* pressed = childById(zero, "pressed");
  ASSERT_TRUE(pressed);
  EXPECT_FALSE(pressed->isVisible);
  EXPECT_FLOAT_EQ(pressed->alpha, 0.1f);
  h.tapAndSettle("home");

  openMap(h, "123_learn_game");
  auto* ten = dynamic_cast<engine::Image*>(childById(*icon(h, "level_10"), "icon_picture"));
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->name(), "assets/jigsaw_puzzles/10_big.png");
  // Each picture has its own scale: 370 * 0.35 = 129.5 here and 340 * 0.26 = 88.4 for level 1
  // below. The tolerance absorbs the difference between float and double.
  EXPECT_NEAR(ten->width(), 370 * 0.35, 0.01);
  auto* one = dynamic_cast<engine::Image*>(childById(*icon(h, "level_1"), "icon_picture"));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->name(), "assets/jigsaw_puzzles/123_jigsaw_puzzle_game/level_2/puzzle_complete.png");
  EXPECT_NEAR(one->width(), 340 * 0.26, 0.01);
  EXPECT_EQ(disc(*icon(h, "level_1")), rgb(247, 174, 122));  // lightOrange
  h.tapAndSettle("home");

  openMap(h, "abc_trace_game");
  ASSERT_EQ(levelMap(h)->icons().size(), 26u);
  EXPECT_EQ(label(*icon(h, "level_1"), "icon_text"), "A");
  EXPECT_EQ(label(*icon(h, "level_26"), "icon_text"), "Z");
  h.tapAndSettle("home");

  openMap(h, "abc_learn_game");
  EXPECT_EQ(label(*icon(h, "level_1"), "icon_text"), "A");
  EXPECT_EQ(label(*icon(h, "level_1"), "icon_bottom_text"), "Apple");
  EXPECT_EQ(label(*icon(h, "level_26"), "icon_text"), "Z");
}

TEST(LevelMap, ThemeComesFromThemeColorAndHomeClearsIt) {
  struct Case {
    std::string themeColor;  // "" for none
    engine::Color bg;
    bool desert;
  };
  // A missing key and an unknown key must both end in the same default desert colours, while the
  // last row is the one garden among them.
  const Case cases[] = {
      {"118_175_160", rgb(118, 175, 160), true},
      {"241_220_92", rgb(241, 220, 92), true},
      {"", rgb(239, 236, 201), true},
      {"no_such_theme", rgb(239, 236, 201), true},
      {"190_222_160", rgb(190, 222, 160), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.themeColor);
    Harness h;
    testsupport::NoMissingAssets noMissing(h.files());
    h.toMenu();
    auto game = h.s().GAMESLIST->getGameById("123_learn_game");
    // An empty string in the table stands for a game without a theme, so the field is cleared
    // instead of being given an empty key.
    if (c.themeColor.empty())
      game->themeColor.reset();
    else
      game->themeColor = c.themeColor;
    openMap(h, "123_learn_game");
    const auto& theme = levelMap(h)->theme();
    EXPECT_EQ(app::LevelSelectionUIPrms::color(theme.bgColor), c.bg);
    EXPECT_EQ(theme.isDesert(), c.desert);
    // The decorations are of the theme's kind.
    bool trees = false, plants = false;
    // A std::function because the walk calls itself for nested groups. Findings are only ever
    // added, so one matching image anywhere in the view is enough.
    std::function<void(const engine::DisplayObject&)> walk = [&](const engine::DisplayObject& o) {
      if (auto* img = dynamic_cast<const engine::Image*>(&o)) {
        trees = trees || img->name().ends_with("garden_tree_upper_part.png");
        plants = plants || img->name().ends_with("desert_lower_plant_body.png");
      }
      if (auto* g = dynamic_cast<const engine::Group*>(&o))
        for (const auto& ch : g->children()) walk(*ch);
    };
    walk(*levelMap(h)->view);
    // Both kinds are checked for each theme, so a map that mixed trees with desert plants would
    // fail as well.
    EXPECT_EQ(trees, !c.desert);
    EXPECT_EQ(plants, c.desert);
  }

  // Home forgets the activity's theme for the rest of the run.
  Harness h;
  h.toMenu();
  openMap(h, "123_trace_game");
  EXPECT_EQ(app::LevelSelectionUIPrms::color(levelMap(h)->theme().bgColor), rgb(118, 175, 160));
  ASSERT_TRUE(h.tapAndSettle("home"));
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  EXPECT_EQ(h.scenes().getScene(PlayingLevelSelection::kName), nullptr);  // removed once hidden
  // The second visit to the same game gets the default colours, although the first had the game's
  // own 118, 175, 160.
  openMap(h, "123_trace_game");
  EXPECT_EQ(app::LevelSelectionUIPrms::color(levelMap(h)->theme().bgColor), rgb(239, 236, 201));
}

TEST(LevelMap, ThemeRowsThatCannotBeDrawnAreLeftOut) {
  auto table = app::LevelSelectionUIPrms::parse(nlohmann::json::parse(R"({
    "desert": {"themeType": "desert", "bgColor": [1, 2, 3], "pathColor": [4, 5, 6]},
    "garden": {"bgColor": [1, 2, 3], "pathColor": [4, 5, 6], "trees": [{}]},
    "bare_garden": {"bgColor": [1, 2, 3], "pathColor": [4, 5, 6], "trees": []},
    "no_path": {"themeType": "desert", "bgColor": [1, 2, 3]},
    "bad_colour": {"themeType": "desert", "bgColor": [1, 2], "pathColor": [4, 5, 6]},
    "not_a_row": 7
  })"));
  // Only "desert" and "garden" remain. The others fall out for an empty tree list, a missing path
  // colour, a colour of two channels and a value that is not an object.
  EXPECT_EQ(table.size(), 2u);
  ASSERT_TRUE(table.count("garden"));
  const auto& garden = table.at("garden");
  EXPECT_FALSE(garden.isDesert());  // a row without a type is a garden
  ASSERT_EQ(garden.trees.size(), 1u);
  // The tree in the row is an empty object, so its colour and shade here are the defaults filled
  // in while parsing.
  EXPECT_EQ(garden.trees[0].uperPartColor, (app::LevelSelectionUIPrms::Rgb{90, 156, 110}));
  EXPECT_EQ(garden.trees[0].shade, 10);
  // A key without a row falls back to the default theme, even when the table lacks it.
  auto fallback = app::LevelSelectionUIPrms::getThemePrms(table, "bare_garden");
  EXPECT_TRUE(fallback.isDesert());
  EXPECT_EQ(fallback.bgColor, (app::LevelSelectionUIPrms::Rgb{239, 236, 201}));
  // Not the 4, 5, 6 of the table's "desert" row: the fallback has values of its own and does not
  // borrow another desert theme.
  EXPECT_EQ(fallback.pathColor, (app::LevelSelectionUIPrms::Rgb{225, 213, 179}));
}

TEST(LevelMap, HintScrollOnlyWhenOpenedFromTheMenuAtLevelsOneToThree) {
  // Level 0 lies below the range and gets no hint even from the menu; level 2 lies inside it but
  // was not opened from there.
  EXPECT_FALSE(PlayingLevelSelection::wantsHintScroll(true, 0));
  EXPECT_FALSE(PlayingLevelSelection::wantsHintScroll(false, 2));
  struct Case {
    int level;
    bool fromMenu;
    bool hint;
  };
  const Case cases[] = {{1, true, true}, {3, true, true}, {4, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.fromMenu ? " from the menu" : " as the back scene"));
    Harness h;
    h.toMenu();
    if (c.fromMenu) {
      tapThumbnail(h, "123_trace_game", c.level);
    } else {
      // This map is only a way into the level scene. The map under test is the one that the
      // level's home button brings back.
      openMap(h, "123_trace_game", c.level);
      ASSERT_TRUE(h.tapAndSettle("level_" + std::to_string(c.level)));
      ASSERT_EQ(h.scene(), "scene.TracingActivity");
      ASSERT_TRUE(h.tap("home"));  // the level scene's home: back to the map
    }
    // The hint returns to the resting place, so the final position cannot tell whether it ran. The
    // lowest position is therefore sampled every 10 ms over 1500 ms, skipping moments when no map
    // exists.
    float lowest = 0;
    for (int t = 0; t < 150; ++t) {
      h.advance(10);
      if (auto* m = levelMap(h)) lowest = std::min(lowest, m->scrollView()->getContentPosition().x);
    }
    ASSERT_EQ(h.scene(), PlayingLevelSelection::kName);
    float rest =
        PlayingLevelSelection::initialScroll(1136, PlayingLevelSelection::iconPlace(c.level).x, 1890);
    // lowest starts at 0 and can only fall, so the value it is compared with must not lie above 0
    // either.
    rest = std::min(rest, 0.0f);
    EXPECT_FLOAT_EQ(scrollX(h), rest);
    EXPECT_FLOAT_EQ(lowest, c.hint ? -200 : rest);
  }
}

TEST(LevelMap, APressThatMovesMoreThanEightUnitsScrollsInsteadOfSelecting) {
  struct Case {
    const char* what;
    float dx, dy;
    TouchEvent::Phase end;
    bool selects;
  };
  // The limit of 8 applies to each axis separately: 8 left and 8 up is a distance of about 11.3
  // and still selects, while 9 along one axis does not. A cancelled touch within the limit selects
  // just as a lifted one does.
  const Case cases[] = {
      {"8 right", 8, 0, TouchEvent::Ended, true},
      {"9 right", 9, 0, TouchEvent::Ended, false},
      {"8 down", 0, 8, TouchEvent::Ended, true},
      {"9 up", 0, -9, TouchEvent::Ended, false},
      {"8 left and 8 up", -8, -8, TouchEvent::Ended, true},
      {"9 left", -9, 0, TouchEvent::Ended, false},
      {"cancelled while held", 3, 0, TouchEvent::Cancelled, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.toMenu();
    openMap(h, "123_trace_game");
    engine::Point p = h.centreOf("level_2");
    // Held, since a selection removes the map.
    auto pressed = childById(*icon(h, "level_2"), "pressed")->shared_from_this();
    auto& touch = h.engine->touch();
    touch.inject(TouchEvent::Began, p.x, p.y);
    h.advance(34);
    EXPECT_TRUE(pressed->isVisible);
    touch.inject(TouchEvent::Moved, p.x + c.dx, p.y + c.dy);
    h.advance(34);
    // The overlay disappears as soon as the press has turned into a scroll, while the finger is
    // still down.
    EXPECT_EQ(pressed->isVisible, c.selects);
    if (!c.selects) {
      // From the hand-over on, the map follows the finger.
      float before = scrollX(h);
      // Another 100 units to the left must move the map by exactly 100, read at once without
      // advancing time. Bringing the finger back afterwards shows that a press once handed over
      // does not become a selection again.
      touch.inject(TouchEvent::Moved, p.x + c.dx - 100, p.y + c.dy);
      EXPECT_FLOAT_EQ(scrollX(h), before - 100);
      touch.inject(TouchEvent::Moved, p.x + c.dx, p.y + c.dy);  // back over the icon
      h.advance(300);
    }
    touch.inject(c.end, p.x + c.dx, p.y + c.dy);
    h.advance(600);
    // Holds for both outcomes: neither a selection nor a scroll may leave an icon looking pressed.
    EXPECT_FALSE(pressed->isVisible);
    auto game = h.s().GameController->getCurrentGame();
    if (c.selects) {
      EXPECT_EQ(h.scene(), "scene.TracingActivity");
      EXPECT_EQ(game->getCurrentLevel(), 2);
    } else {
      EXPECT_EQ(h.scene(), PlayingLevelSelection::kName);
      EXPECT_EQ(game->getCurrentLevel(), 1);
    }
  }
}

// What counts is where the touch began: it moves onto level_2 and is lifted there, yet the map
// stays open.
TEST(LevelMap, ATouchThatBeganBesideTheIconsSelectsNothing) {
  Harness h;
  h.toMenu();
  openMap(h, "123_trace_game");
  engine::Point p = h.centreOf("level_2");
  auto& touch = h.engine->touch();
  touch.inject(TouchEvent::Began, p.x, 600);  // the path's margin, below the icons
  touch.inject(TouchEvent::Moved, p.x, p.y);
  touch.inject(TouchEvent::Ended, p.x, p.y);
  h.advance(600);
  EXPECT_EQ(h.scene(), PlayingLevelSelection::kName);
}

TEST(LevelMap, ADoubleTapOpensTheLevelOnce) {
  struct Case {
    const char* what;
    const char* second;
  };
  for (const Case& c : {Case{"the same icon", "level_2"}, Case{"the next icon", "level_3"}}) {
    SCOPED_TRACE(c.what);
    Harness h;
    int shows = 0;
    // Takes the place of the tracing scene, so that repeated openings can be counted; it has to be
    // registered before a tap can open that scene.
    h.scenes().registerScene("scene.TracingActivity",
                             [&shows] { return std::make_unique<CountingScene>(shows); });
    h.toMenu();
    openMap(h, "123_trace_game");
    // Both places are read before the first tap, since the map and its icons may be on their way
    // out by the second.
    engine::Point first = h.centreOf("level_2"), second = h.centreOf(c.second);
    auto& touch = h.engine->touch();
    touch.tap(first.x, first.y);
    h.advance(60);
    touch.tap(second.x, second.y);
    h.advance(1000);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(h.scene(), "scene.TracingActivity");
    // The first tap decides: the level stays 2 even when the second tap, 60 ms later, lands on
    // level_3.
    EXPECT_EQ(h.s().GameController->getCurrentGame()->getCurrentLevel(), 2);
  }
}

TEST(LevelMap, SelectingSendsTheLevelAndLowersTheMusic) {
  standin::StandInServer relay;
  ASSERT_TRUE(relay.start());
  // A success reply for every posted event, so that sending does not fail for want of an answer.
  relay.setDefault("POST", "/logEvent", standin::Reply(200, "{\"code\": 200}", "application/json"));
  HarnessOptions o;
  o.environment = {{"PIMBOLO_RELAY_BASE_URL", relay.url()}};
  Harness h(o);
  h.toMenu();
  openMap(h, "abc_trace_game");
  ASSERT_TRUE(h.tapAndSettle("level_3"));
  EXPECT_EQ(h.scene(), "scene.TracingActivity");
  EXPECT_EQ(h.s().GameController->getCurrentGame()->getCurrentLevel(), 3);
  EXPECT_FLOAT_EQ(h.s().soundController->bgVolumeValue(), 0.1f);

  // The map's events, as the relay received them.
  const std::string selected = R"("event_type": "Game Level Selected")";
  const std::string selectedProps = R"("event_properties": {"game_id": "abc_trace_game", "level_index": 3)";
  const std::string opened = R"("event_type": "Screen Opened")";
  const std::string openedProps =
      R"("event_properties": {"screen_name": "PlayingLevelSelection", "game_id": "abc_trace_game")";
  // The event name and its properties must occur in the same request; finding them spread over two
  // requests does not count.
  auto received = [&](const std::string& event, const std::string& props) {
    for (const auto& r : relay.requests())
      if (r.body.find(event) != std::string::npos && r.body.find(props) != std::string::npos) return true;
    return false;
  };
  // Requests reach the relay some time after the tap, so the runtime keeps running until both have
  // arrived, for at most 10000 ms.
  EXPECT_TRUE(h.engine->runtime().runUntil(
      [&] { return received(selected, selectedProps) && received(opened, openedProps); }, 10000));
}

// The rule of a level map that does not scroll: a press ends when it leaves its item.
namespace {
// Two places of 180 by 180, centred on x 300 and x 700, so they cover 210 to 390 and 610 to 790
// with a gap between them. Both items add to the same two counters, so an effect on the wrong item
// would be noticed too.
class FixedMap : public app::LevelSelectionScene {
 public:
  using LevelSelectionScene::LevelSelectionScene;
  void create(const engine::SceneOptions&) override {
    for (int level : {1, 2}) {
      auto place = engine::make<engine::Rect>(view.get(), 180, 180);
      place->id = "place_" + std::to_string(level);
      place->setPosition(level == 1 ? 300 : 700, 320);
      LevelItem item;
      item.level = level;
      item.showEffect = [this] { ++shown; };
      item.hideEffect = [this] { ++hidden; };
      addLevelItem(place, item);
    }
    addHomeButton();
  }
  int shown = 0, hidden = 0;
};
}  // namespace

TEST(LevelMap, OnAFixedMapAPressThatLeavesItsItemSelectsNothing) {
  struct Case {
    const char* what;
    std::vector<engine::Point> moves;  // relative to place 1's centre (300, 320)
    TouchEvent::Phase end;
    int selected;  // 0 for none
  };
  // Half a place is 90 units, so a move to 90 is still on the edge and a move to 91 is off.
  // Leaving ends the press for good: coming back to the centre does not revive it, and a move of
  // 400 to the middle of place 2 does not pass it on.
  const Case cases[] = {
      {"still", {}, TouchEvent::Ended, 1},
      {"onto the edge", {{90, 0}, {0, -90}}, TouchEvent::Ended, 1},
      {"off and back", {{91, 0}, {0, 0}}, TouchEvent::Ended, 0},
      {"onto another place", {{400, 0}}, TouchEvent::Ended, 0},
      {"cancelled on it", {{10, 10}}, TouchEvent::Cancelled, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.scenes().registerScene("test.FixedMap", [&h] { return std::make_unique<FixedMap>(h.s()); });
    h.toMenu();
    // The fixed map names no game itself. Opening a real map first makes abc_trace_game the
    // current game, whose level the selection then sets.
    openMap(h, "abc_trace_game");
    h.scenes().gotoScene("test.FixedMap");
    h.advance(600);
    auto* map = dynamic_cast<FixedMap*>(h.scenes().getScene("test.FixedMap"));
    ASSERT_TRUE(map);
    auto& touch = h.engine->touch();
    touch.inject(TouchEvent::Began, 300, 320);
    float x = 300, y = 320;
    for (auto m : c.moves) {
      x = 300 + m.x;
      y = 320 + m.y;
      touch.inject(TouchEvent::Moved, x, y);
    }
    touch.inject(c.end, x, y);
    // Exactly one effect appears and is taken back in each case, whether the press selects, leaves
    // or is cancelled. The counts are read before time advances, so the effect must be gone as
    // soon as the touch ends.
    EXPECT_EQ(map->shown, 1);
    EXPECT_EQ(map->hidden, 1);
    h.advance(600);
    if (c.selected) {
      EXPECT_EQ(h.scene(), "scene.TracingActivity");
      EXPECT_EQ(h.s().GameController->getCurrentGame()->getCurrentLevel(), c.selected);
    } else {
      EXPECT_EQ(h.scene(), "test.FixedMap");
    }
  }
}

TEST(LevelMap, HeadlessScriptFromTheThumbnailToALevelAndHome) {
  // The shipped catalogue with the alphabet row alone, letter tracing first, so that its
  // thumbnail is on screen however the menu lays out its rows.
  auto catalogue = nlohmann::json::parse(
      testsupport::readText(std::string(PIMBOLO_SOURCE_RESOURCES) + "/game/parameters.json"));
  catalogue["order"] = {"abc_game"};
  auto& row = catalogue["games"]["abc_game"]["levels"];
  // Moves letter tracing to the front and keeps the others in their order. The assertion after it
  // stops the test if the catalogue has no such entry, since the script would then tap the wrong
  // thumbnail.
  std::stable_partition(row.begin(), row.end(), [](const auto& l) { return l["name"] == "abc_trace_game"; });
  ASSERT_EQ(row[0]["name"], "abc_trace_game");
  testsupport::TempDir docs, pack;
  // The changed catalogue goes into a resource folder of its own, handed to the program by option,
  // so the shipped one stays as it is.
  testsupport::writeText(pack / "game/parameters.json", catalogue.dump());
  testsupport::ProgramRun run = testsupport::runProgram(
      {PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--resources", pack.path().string(),
       "--script", std::string(PIMBOLO_TEST_DATA) + "/app/level_map_trace.txt"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // Home goes back one step at a time: from the level to its map, and from the map to the menu.
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.PlayingLevelSelection\n"
            "scene: scene.TracingActivity\n"
            "scene: scene.PlayingLevelSelection\n"
            "scene: scene.MainScrollMenu\n");
}
