/*
 * Checks the main menu: its picture tables, the layout of its rows, how a press becomes a tap or a
 * scroll, the star trail, and what a tapped thumbnail opens. The menu tests build a Harness, bring
 * it to the menu with toMenu(), inject touches and advance the clock by hand, so fades and bounces
 * progress only when a test lets time pass. The menu scene is kept while an activity is shown, so
 * references to its rows and thumbnails hold across a visit. Two tests drive thumbnails alone on a
 * WidgetBench, and the last runs the built program with a script.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/game/NavigationParameters.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/sceneWidgets/GameThumbnail.hpp"
#include "app/sceneWidgets/GameTitle.hpp"
#include "app/sceneWidgets/ThumbAnimations/AiDoodleAnimation.hpp"
#include "app/sceneWidgets/ThumbAnimations/PairPuzzleThumbAnim.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/TailingStars.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/display/Image.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"
#include "support/AppSteps.hpp"
#include "support/RunCommand.hpp"
#include "support/WidgetBench.hpp"

using app::GameThumbnail;
using app::MainScrollMenu;
using apptest::goHome;
using apptest::Harness;
using apptest::HarnessOptions;
using engine::Point;
using engine::TouchEvent;
using testsupport::centre;

namespace {

MainScrollMenu& menu(Harness& h) {
  auto* m = dynamic_cast<MainScrollMenu*>(h.scenes().getScene(MainScrollMenu::kName));
  EXPECT_NE(m, nullptr);
  return *m;
}

// Returns the first match by id, or null when there is none. The menu keeps ownership; the pointer
// survives a visit to an activity because the rows are not rebuilt.
GameThumbnail* thumb(Harness& h, const std::string& id) {
  for (const auto& t : menu(h).thumbnails())
    if (t->id == id) return t.get();
  return nullptr;
}

const MainScrollMenu::Row* row(Harness& h, const std::string& category) {
  for (const auto& r : menu(h).rows())
    if (r.title->id == category) return &r;
  return nullptr;
}

size_t stars(Harness& h) {
  return menu(h).stars()->numChildren();
}

// The analytics events the app asked to send, as "type|properties" (the relay is unreachable).
std::vector<std::string> events(Harness& h, const std::string& type) {
  std::vector<std::string> out;
  for (const auto& r : h.platform->recordingHttp()->requests()) {
    // With exceptions turned off, a body that is not JSON parses to a discarded value. is_object()
    // is false for it, so such requests are skipped instead of ending the test.
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    // dump() without arguments writes compact JSON, with no space after a colon. Searches for a
    // name and value pair in these strings depend on that.
    if (j.is_object() && j.value("event_type", "") == type) out.push_back(j["event_properties"].dump());
  }
  return out;
}

HarnessOptions withRelay() {
  HarnessOptions o;
  o.environment = {{"PIMBOLO_RELAY_BASE_URL", "http://127.0.0.1:1"}};
  return o;
}

}  // namespace

TEST(MainMenu, ThumbnailTableHasARowPerRoutedActivityWithTheElevenExceptions) {
  const auto& table = GameThumbnail::thumbnailTable();
  // The two sizes must agree, so an activity that gains a route also needs a thumbnail row. The
  // fixed 52 below catches both tables growing or shrinking together.
  EXPECT_EQ(table.size(), app::NavigationParameters::levelSceneIds().size());
  EXPECT_EQ(table.size(), 52u);
  const std::pair<const char*, const char*> cases[] = {
      // The rule: the id without "_game", or the whole id.
      {"123_learn_game", "assets/main_menu_ui/123_learn.png"},
      {"ai_story_bot", "assets/main_menu_ui/ai_story_bot.png"},
      {"vegetables_pair_matching_game", "assets/main_menu_ui/vegetables_pair_matching.png"},
      // The exceptions.
      {"size_matching_game", "assets/main_menu_ui/match_the_size.png"},
      {"fun_puzzle_game", "assets/main_menu_ui/puzzle_thumbnail.png"},
      {"pair_puzzle_game", "assets/main_menu_ui/pair_puzzle_thumb/backgroud.png"},
      {"kitchen_game", "assets/main_menu_ui/kitchen_game_thumb.png"},
      {"car_wash_game", "assets/main_menu_ui/cargo_delivery.png"},
      {"colour_matchup_game", "assets/main_menu_ui/color_match.png"},
      {"colour_drawing_game", "assets/main_menu_ui/color_drawing.png"},
      {"colour_train_adventure", "assets/main_menu_ui/color_train.png"},
      {"colour_fish_matching_game", "assets/main_menu_ui/color_fish.png"},
      {"ai_doodle", "assets/main_menu_ui/ai_doodle_thumb.png"},
      {"object_matching", "assets/main_menu_ui/obj_match.png"},
  };
  for (const auto& [id, path] : cases) EXPECT_EQ(table.at(id).iconPath, path) << id;
  std::set<std::string> animated;
  for (const auto& [id, r] : table)
    if (r.thumbAnimation) animated.insert(id);
  EXPECT_EQ(animated, (std::set<std::string>{"ai_doodle", "ai_story_bot", "pair_puzzle_game"}));

  // Every picture the menu names exists among the generated resources, at its drawn size.
  Harness h;
  for (const auto& [id, r] : table) {
    auto size = engine::imageFileSize(h.files(), r.iconPath);
    ASSERT_TRUE(size) << r.iconPath;
    EXPECT_EQ(*size, std::make_pair(376, 176)) << r.iconPath;
  }
  for (const auto& [id, path] : app::GameTitle::titleTable()) {
    // The 361 by 179 required here is the card size from which the layout test computes the row
    // positions, so the two must change together.
    auto size = engine::imageFileSize(h.files(), path);
    ASSERT_TRUE(size) << path;
    EXPECT_EQ(*size, std::make_pair(361, 179)) << path;
  }
}

TEST(MainMenu, RowsFollowTheCatalogueWithTheirMeasuresOnBothScales) {
  for (const char* profile : {"desktop", "ipad"}) {
    SCOPED_TRACE(profile);
    HarnessOptions o;
    o.profile = profile;
    Harness h(o);
    h.toMenu();
    // Picture sizes scale with s, but the top margin of 100, the gaps of 40 and 22 and the bottom
    // margin of 35 stay fixed on both profiles.
    const float s = std::string(profile) == "ipad" ? 0.75f : 1.0f;
    MainScrollMenu& m = menu(h);
    ASSERT_EQ(m.rows().size(), 13u);
    EXPECT_EQ(m.rows()[0].title->id, "ai_games");
    EXPECT_EQ(m.rows()[12].title->id, "match_game");
    for (size_t r = 0; r < 2; ++r) {
      const auto& row = m.rows()[r];
      // The row pitch is one scaled card plus a fixed 40. Row 1 starts at 100 + 219 = 319 on the
      // desktop and at 100 + 134.25 + 40 = 274.25 on the iPad. Titles are placed by their centre,
      // hence the half card added below.
      const float top = 100 + static_cast<float>(r) * (179 * s + 40);
      EXPECT_FLOAT_EQ(row.title->x, 361 * s / 2 - 2);
      EXPECT_FLOAT_EQ(row.title->y, top + 179 * s / 2);
      EXPECT_FLOAT_EQ(row.strip->x, 260 * s);
      EXPECT_FLOAT_EQ(row.strip->y, row.title->y + 3.7f);
      EXPECT_FLOAT_EQ(row.strip->height(), 210 * s);
      EXPECT_FLOAT_EQ(row.strip->width(), m.list()->width() - 260 * s);
      ASSERT_GE(row.thumbnails.size(), 2u);
      // Subtracting half the width turns the centre into a left edge. The second thumbnail begins
      // after a lead of 122, one slot of 388 and a gap of 22: 532 on the desktop, 91.5 + 291 + 22
      // = 404.5 on the iPad.
      EXPECT_FLOAT_EQ(row.thumbnails[1]->x - 388 * s / 2, 122 * s + 388 * s + 22);
      EXPECT_FLOAT_EQ(row.thumbnails[1]->y - 188 * s / 2, 5 * s);
      const float n = static_cast<float>(row.thumbnails.size());
      // n slots have n - 1 gaps between them, and the 146 is the lead of 122 plus 24 after the
      // last slot. Three thumbnails on the desktop give 1164 + 44 + 146 = 1354.
      EXPECT_FLOAT_EQ(row.catcher->width(), n * 388 * s + (n - 1) * 22 + 146 * s);
      // The catcher sets the scroll range; a short row does not scroll.
      EXPECT_FLOAT_EQ(row.strip->scrollWidth(), std::max(row.strip->width(), row.catcher->width()));
    }
    // Ids count from 1 while the vectors count from 0: thumbnail index 2 is level 3, and row index
    // 1 is game 2.
    EXPECT_EQ(m.rows()[1].thumbnails[2]->levelId(), 3);
    EXPECT_EQ(m.rows()[1].thumbnails[2]->gameId(), 2);
    // Thirteen cards have twelve gaps, so the last row is followed by the bottom 35 and not by
    // another 40. On the desktop that is 100 + 2327 + 480 + 35 = 2942.
    EXPECT_FLOAT_EQ(m.list()->scrollHeight(), 100 + 13 * 179 * s + 12 * 40 + 35);
    auto* gear = engine::findShownById(h.engine->stage(), "setting");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(centre(*gear).x, 53);
    EXPECT_EQ(centre(*gear).y, 53);
  }
}

TEST(MainMenu, TagsFollowTheFlagsAndTheComingSoonBadgeWins) {
  auto cat = apptest::catalogue({{"abc_game", {"abc_spelling_game", "abc_trace_game", "abc_learn_game"}}}, 3);
  cat["games"]["abc_game"]["is_new"] = true;
  cat["games"]["abc_spelling_game"]["coming_soon"] = true;
  // This entry carries both flags, which is the case that decides precedence: the badge shows and
  // the tag stays hidden. The other two entries cover the tag alone and neither mark.
  cat["games"]["abc_spelling_game"]["is_new"] = true;
  cat["games"]["abc_trace_game"]["is_new"] = true;
  HarnessOptions o;
  o.catalogue = cat;
  Harness h(o);
  h.toMenu();
  EXPECT_TRUE(row(h, "abc_game")->title->newTag()->isVisible);
  struct Case {
    const char* id;
    bool badge, tag;
  } cases[] = {
      {"abc_spelling_game", true, false}, {"abc_trace_game", false, true}, {"abc_learn_game", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    GameThumbnail* t = thumb(h, c.id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->comingSoonBadge()->isVisible, c.badge);
    EXPECT_EQ(t->newTag()->isVisible, c.tag);
  }
}

// Presses that travel 10 units still open the activity; 11 units go to the list (up or down
// first) or to the strip, and open nothing.
TEST(MainMenu, APressHandsOverAfterTenUnitsTheVerticalTestFirst) {
  Harness h;
  h.toMenu();
  MainScrollMenu& m = menu(h);
  const auto& strip = *m.rows()[0].strip;  // ai_games: the story bot, then the doodle
  const Point start = centre(*thumb(h, "ai_story_bot"));
  const Point emptyPart = {370, start.y};  // the catcher, left of the first thumbnail
  // Moves are offsets from the starting point, not steps from the previous move. A scroll counts
  // from the move that crossed the limit, so -11 followed by -61 shifts the content by 50. The
  // limit applies to each axis separately: 10 up and 10 sideways is about 14 units of travel and
  // still a tap.
  struct Case {
    const char* what;
    Point from;
    std::vector<Point> moves;
    bool opens;
    float listY, stripX;
  } cases[] = {
      {"10 sideways is still a tap", start, {{5, 0}, {10, 0}}, true, 0, 0},
      {"10 down is still a tap", start, {{0, 10}}, true, 0, 0},
      {"10 up and 10 sideways is still a tap", start, {{-10, -10}}, true, 0, 0},
      {"11 up scrolls the list", start, {{0, -11}, {0, -61}}, false, -50, 0},
      {"11 down scrolls the list (already at its top)", start, {{0, 11}, {0, 61}}, false, 0, 0},
      {"11 sideways scrolls the strip", start, {{-11, 0}, {-61, 0}}, false, 0, -50},
      {"11 both ways: the list", start, {{-11, -11}, {-11, -61}}, false, -50, 0},
      {"sideways first stays with the strip", start, {{-11, 0}, {-11, -80}}, false, 0, 0},
      {"a lifted press on the strip's empty part opens nothing", emptyPart, {}, false, 0, 0},
      {"the empty part scrolls the strip", emptyPart, {{-11, 0}, {-41, 0}}, false, 0, -30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.press(c.from, c.moves);
    h.advance(600);
    EXPECT_EQ(h.scene() != MainScrollMenu::kName, c.opens);
    if (c.opens) {
      EXPECT_EQ(h.scene(), "scene.Stories.StoryBotSelection");
      goHome(h);
      continue;
    }
    EXPECT_FLOAT_EQ(m.list()->getContentPosition().y, c.listY);
    EXPECT_FLOAT_EQ(strip.getContentPosition().x, c.stripX);
    // The expected positions are absolute, and the starting points were measured on an unscrolled
    // menu, so both scrolls must return to zero before the next case.
    m.list()->setContentPosition(0, 0);
    m.rows()[0].strip->setContentPosition(0, 0);
  }
}

TEST(MainMenu, StarTrailBurstsFiveOnAPressAndThreeEveryThirtyFiveUnits) {
  Harness h;
  h.toMenu();
  ASSERT_EQ(stars(h), 0u);
  auto& touch = h.engine->touch();
  // The background between the first two title cards.
  touch.inject(TouchEvent::Began, 150, 300);
  // At full scale the first card ends at 100 + 179 = 279 and the second begins at 319, so y = 300
  // touches neither and no thumbnail holds the press back.
  EXPECT_EQ(stars(h), 5u);
  std::set<std::string> pictures;
  for (const auto& s : menu(h).stars()->children()) pictures.insert(static_cast<engine::Image&>(*s).name());
  EXPECT_EQ(pictures.size(), 5u);             // all different
  touch.inject(TouchEvent::Moved, 185, 300);  // 35 from the burst: nothing
  EXPECT_EQ(stars(h), 5u);
  touch.inject(TouchEvent::Moved, 186, 300);  // 36: three more
  EXPECT_EQ(stars(h), 8u);
  // This is 14 across and 20 down from the last burst, about 24 units, but about 54 from the first
  // one. The unchanged count shows that distance is measured from the latest burst.
  touch.inject(TouchEvent::Moved, 200, 320);  // within 35 of the last burst
  EXPECT_EQ(stars(h), 8u);
  touch.inject(TouchEvent::Ended, 200, 320);
  h.advance(30 * 4 + 600 + 34);
  EXPECT_EQ(stars(h), 0u);  // every burst removed once its last star landed
  EXPECT_EQ(menu(h).stars()->liveBursts(), 0u);

  // A tap on a thumbnail only bounces it.
  const Point t = centre(*thumb(h, "ai_doodle"));
  touch.inject(TouchEvent::Began, t.x, t.y);
  h.advance(150);
  EXPECT_FLOAT_EQ(thumb(h, "ai_doodle")->xScale, 1.04f);
  EXPECT_EQ(stars(h), 0u);
  // Once handed over, the press feeds the trail: a burst where the list took it, then moves.
  touch.inject(TouchEvent::Moved, t.x, t.y - 11);
  EXPECT_EQ(stars(h), 5u);
  // 47 - 11 = 36 units from the burst at the handover, one past the limit of 35.
  touch.inject(TouchEvent::Moved, t.x, t.y - 47);
  EXPECT_EQ(stars(h), 8u);
  touch.inject(TouchEvent::Ended, t.x, t.y - 47);
  h.advance(600);
  EXPECT_EQ(h.scene(), MainScrollMenu::kName);
}

TEST(MainMenu, ComingBackKeepsTheScrollPositionsAndRestartsTheMenu) {
  Harness h(withRelay());
  h.toMenu();
  MainScrollMenu& m = menu(h);
  auto named = [](const std::vector<std::string>& props, const std::string& pair) {
    return std::count_if(props.begin(), props.end(),
                         [&](const std::string& p) { return p.find(pair) != std::string::npos; });
  };
  EXPECT_EQ(named(events(h, "Screen Opened"), R"("screen_name":"MainScrollMenu")"), 1);
  // This press starts on the background, so the list follows it from the first point and the whole
  // 300 counts. The strip press below starts on a thumbnail row and loses the 11 units spent
  // before the handover: 211 - 11 = 200.
  h.press({150, 300}, {{0, -100}, {0, -300}});  // the list up by 300
  const auto& strip = *row(h, "fun_adventures_game")->strip;
  // The bounds are read after the list has moved, because the strip moves with it. 100 below the
  // top is inside the strip, which is 210 high at full scale.
  const Point onStrip = {900, strip.contentBounds().yMin + 100};
  h.press(onStrip, {{-11, 0}, {-211, 0}});  // handed to the strip at 11, then left by 200
  const Point list = m.list()->getContentPosition(), along = strip.getContentPosition();
  ASSERT_FLOAT_EQ(list.y, -300);
  ASSERT_FLOAT_EQ(along.x, -200);

  GameThumbnail* doodle = thumb(h, "ai_doodle");
  GameThumbnail* boat = thumb(h, "aqua_boat_adventure_game");
  const Point at = centre(*boat);
  h.press(at, {});
  h.advance(600);
  EXPECT_EQ(h.scene(), "scene.Fun.AquaBoatAdventureActivity");
  EXPECT_EQ(named(events(h, "Main Menu Game Selected"), R"("game_id":"aqua_boat_adventure_game")"), 1);
  EXPECT_FLOAT_EQ(h.audio().volume(app::SoundController::kBackground), 0.1f);
  EXPECT_EQ(doodle->animation()->tasks().live(), 0u);  // stopped while hidden

  ASSERT_TRUE(h.tapAndSettle("home"));
  EXPECT_EQ(h.scene(), MainScrollMenu::kName);
  EXPECT_EQ(m.list()->getContentPosition().y, list.y);
  EXPECT_EQ(strip.getContentPosition().x, along.x);
  EXPECT_EQ(named(events(h, "Screen Opened"), R"("screen_name":"MainScrollMenu")"), 2);
  EXPECT_FLOAT_EQ(h.audio().volume(app::SoundController::kBackground), 0.4f);
  EXPECT_GT(doodle->animation()->tasks().live(), 0u);  // running again
  EXPECT_FLOAT_EQ(boat->xScale, 1);
  // The flag must be cleared as well as the scale: play() ignores a thumbnail still marked as
  // bouncing, so a leftover flag would block the bounce on the next tap.
  EXPECT_FALSE(boat->isTransInProcess());
  // The same rows: nothing was rebuilt.
  EXPECT_EQ(thumb(h, "ai_doodle"), doodle);
}

// Item of the navigation rules: the menu opens only from an empty stack and never during a
// change, so a second tap during the fade cannot select a level of the activity just opened.
TEST(MainMenu, ATapAboveDepthZeroOrDuringAChangeOpensNothing) {
  Harness h;
  h.toMenu();
  auto& games = *h.s().GAMESLIST;
  // Scrolling changes where the thumbnails are on screen, so it comes before the centre is taken.
  // The jigsaw's centre is read afterwards for the same reason.
  const Point spelling = [&] {
    engine::scrollIntoView(*thumb(h, "abc_spelling_game"));
    return centre(*thumb(h, "abc_spelling_game"));
  }();
  const Point jigsaw = centre(*thumb(h, "abc_jigsaw_puzzle_game"));

  // Selecting a level by hand puts the stack at depth 1 while the menu is still in front. The tap
  // must leave that same game object and level in place.
  games.setGame(1);
  games.nextLevel();
  const app::GamePtr current = games.current();
  h.press(spelling, {});
  h.advance(600);
  EXPECT_EQ(h.scene(), MainScrollMenu::kName);
  EXPECT_EQ(games.depth(), 1);
  EXPECT_EQ(games.current(), current);
  EXPECT_EQ(current->getCurrentLevel(), 1);
  // Takes the level off again, since the next tap can open something only at depth 0.
  games.preLevel();

  h.press(spelling, {});
  // The change begins within the press itself, with no time advanced, so the second press lands
  // during the fade.
  ASSERT_TRUE(h.scenes().transitioning());
  h.press(jigsaw, {});  // during the fade
  h.advance(600);
  EXPECT_EQ(h.scene(), "scene.SpellingPlayActivity");
  EXPECT_EQ(games.depth(), 1);
  EXPECT_EQ(games.current()->getId(), "abc_spelling_game");
  EXPECT_EQ(games.current()->getCurrentLevel(), 1);

  // Called directly at depth 1, the menu's road selects nothing.
  EXPECT_EQ(h.s().GameController->openFromMenu(4, 2), nullptr);
  EXPECT_EQ(games.depth(), 1);
}

TEST(MainMenu, ALevelNamingNoActivityLeavesTheStackEmpty) {
  auto cat = apptest::catalogue({{"abc_game", {"abc_spelling_game"}}}, 3);
  cat["games"]["abc_game"]["levels"].push_back({{"name", "no_such_game"}, {"game", true}});
  HarnessOptions o;
  o.catalogue = cat;
  Harness h(o);
  h.toMenu();
  ASSERT_TRUE(h.tapAndSettle("no_such_game"));
  EXPECT_EQ(h.scene(), MainScrollMenu::kName);
  // An entry left on the stack would keep the depth above 0, and the menu would then refuse later
  // taps. Opening the spelling game next shows that it still responds.
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  ASSERT_TRUE(h.tapAndSettle("abc_spelling_game"));
  EXPECT_EQ(h.scene(), "scene.SpellingPlayActivity");
}

TEST(MainMenu, TheGearOpensTheParentalGate) {
  Harness h;
  h.toMenu();
  EXPECT_EQ(h.s().utility->parentalGate(), nullptr);
  ASSERT_TRUE(h.tap("setting"));
  h.advance(400);
  ASSERT_NE(h.s().utility->parentalGate(), nullptr);
  ASSERT_TRUE(h.tap("close"));
  h.advance(400);
  EXPECT_EQ(h.scene(), MainScrollMenu::kName);
}

TEST(GameThumbnail, BounceStopAndResetFollowTheFlag) {
  testsupport::WidgetBench bench;
  engine::Runtime& rt = bench.rt;
  auto t = GameThumbnail::init(bench.ctx, {"abc_spelling_game"});
  // Frames fall every 33.3 ms: up by 133, held 40 ms, down by about 300.
  t->play();
  // The checks fall at 60 + 90 = 150 ms, within the hold, and at 320 ms, after the way down. Had
  // this second call restarted the bounce, it would end about 60 ms later and the scale would not
  // yet be back at 1.
  rt.advance(60);
  t->play();  // ignored while bouncing
  rt.advance(90);
  EXPECT_FLOAT_EQ(t->xScale, 1.04f);
  rt.advance(170);
  EXPECT_FLOAT_EQ(t->xScale, 1);
  EXPECT_FALSE(t->isTransInProcess());

  t->play();
  rt.advance(60);
  // stop() freezes the scale part of the way up and leaves the flag set; only the reset() below
  // restores 1 and clears the flag. That is why play() does nothing between the two.
  t->stop();
  const float held = t->xScale;
  EXPECT_GT(held, 1);
  t->play();  // still flagged: ignored until reset
  rt.advance(300);
  EXPECT_EQ(t->xScale, held);
  t->reset();
  EXPECT_EQ(t->xScale, 1);
  t->play();
  rt.advance(150);
  EXPECT_FLOAT_EQ(t->xScale, 1.04f);
  // A thumbnail without an animation takes the animation calls.
  t->playThumb();
  t->stop();
  t->reset();
  EXPECT_EQ(t->animation(), nullptr);
}

TEST(GameThumbnail, ResetPutsTheAnimationsBackToTheirFirstLook) {
  testsupport::WidgetBench bench;
  engine::Runtime& rt = bench.rt;
  auto doodle = GameThumbnail::init(bench.ctx, {"ai_doodle"});
  auto pair = GameThumbnail::init(bench.ctx, {"pair_puzzle_game"});
  auto story = GameThumbnail::init(bench.ctx, {"ai_story_bot"});
  for (auto* t : {doodle.get(), pair.get(), story.get()}) {
    ASSERT_NE(t->animation(), nullptr);
    t->playThumb();
  }
  // These casts are unchecked and rely on the ids passed to init() to select the animation types.
  // The references point into the animations, so the thumbnails must stay alive.
  auto& overlay = *static_cast<app::AiDoodleAnimation&>(*doodle->animation()).overlay();
  auto& objects = static_cast<app::PairPuzzleThumbAnim&>(*pair->animation()).objects();
  rt.advance(2000);  // the overlay halfway in; the first toy riding
  EXPECT_GT(overlay.alpha, 0.4f);
  EXPECT_GT(objects[0]->x, -150);
  rt.advance(3000);  // a 5000 ms cycle: the overlay out again
  EXPECT_LT(overlay.alpha, 0.05f);

  // This is 1500 ms into the second cycle, so the reset interrupts running motion and not a
  // resting state.
  rt.advance(1500);
  for (auto* t : {doodle.get(), pair.get(), story.get()}) t->reset();
  EXPECT_EQ(overlay.alpha, 0);
  for (const auto& o : objects) EXPECT_EQ(o->x, -150);
  // The count covers the whole bench, so nothing is left that could move the pictures again. The
  // further 3000 ms confirm it by their values.
  EXPECT_EQ(rt.liveTimerCount() + rt.liveTransitionCount(), 0u);
  rt.advance(3000);
  EXPECT_EQ(overlay.alpha, 0);
  EXPECT_EQ(objects[0]->x, -150);
}

// One thumbnail of each of the 13 rows, through the binary and the driver's tapid.
TEST(MainMenu, HeadlessScriptOpensOneActivityOfEveryRow) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run =
      testsupport::runProgram({PIMBOLO_BINARY, "--headless", "--documents", docs.path().string(), "--script",
                               std::string(PIMBOLO_TEST_DATA) + "/app/menu_rows.txt"});
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string& out = run.output;
  const char* scenes[] = {
      "scene.Stories.AIDoodle",
      "scene.Fun.PairPuzzleActivity",
      "scene.PlayingLevelSelection",
      "scene.SpellingPlayActivity",
      "scene.JigsawPuzzleActivity",
      "scene.Colors.ColorDrawingLevelSelection",
      "scene.MatchingPairPlayActivity",
      "scene.SpellingPlayActivity",
      "scene.JigsawPuzzleActivity",
      "scene.Shapes.ShapeSwapActivity",
      "scene.MatchingPairPlayActivity",
      "scene.SpellingPlayActivity",
      "scene.Colors.MatchingObjectActivity",
  };
  std::string expected = "scene: scene.MainScrollMenu\n";
  // Each opening is followed by the return to the menu, which makes 1 + 2 * 13 = 27 lines.
  // Comparing the whole text also fails on an extra or reordered line.
  for (const char* s : scenes) expected += std::string("scene: ") + s + "\nscene: scene.MainScrollMenu\n";
  EXPECT_EQ(out, expected);
}
