// The colouring activity in the real app: the picture list (layout, the press rule, the kept
// scroll position, the analytics event), the colouring screen's routing of the pickers and the
// toolbar to the canvas, that an action redraws only its own part, each branch of the
// photo-library save, and the shipped pictures' parts.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/Colors/ColorDrawingActivity.hpp"
#include "app/scene/Colors/ColorDrawingLevelSelection.hpp"
#include "app/sceneWidgets/DrawingGame/DrawingCanvas.hpp"
#include "app/sceneWidgets/DrawingGame/DrawingData.hpp"
#include "app/sceneWidgets/DrawingGame/Pickers.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/display/Image.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "support/AppHarness.hpp"
#include "support/AppSteps.hpp"
#include "support/FreshFrame.hpp"
#include "support/Images.hpp"
#include "support/StandIn.hpp"

namespace fs = std::filesystem;
using app::ColorDrawingActivity;
using app::ColorDrawingLevelSelection;
using apptest::Harness;
using apptest::HarnessOptions;
using engine::TouchEvent;

namespace {

// The games list, the thumbnail tap and the level lookups all go by this id, and the analytics
// test spells the same text out again inside its expected JSON, so both must change together.
constexpr const char* kId = "colour_drawing_game";

// The cast gives null when the scene under this name is not a list; scrollX and the tests use the
// result unchecked, so call it once the list has opened.
ColorDrawingLevelSelection* list(Harness& h) {
  return dynamic_cast<ColorDrawingLevelSelection*>(h.scenes().getScene(ColorDrawingLevelSelection::kName));
}
// The pointer is good for one visit: going home and opening a picture again builds another screen,
// so it must be fetched again then.
ColorDrawingActivity* screen(Harness& h) {
  return dynamic_cast<ColorDrawingActivity*>(h.scenes().getScene(ColorDrawingActivity::kName));
}
// The value falls as the strip moves left: 0 at rest, -300 once the strip has been scrolled by 300
// units.
float scrollX(Harness& h) {
  return list(h)->scrollView()->getContentPosition().x;
}
// Starts from the menu, so it serves as the first step of a test. A failed ASSERT here returns
// from this helper alone and the calling test runs on, which is why tests check what they fetch
// next.
void openList(Harness& h) {
  h.toMenu();
  apptest::tapThumbnail(h, kId, 1);
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingLevelSelection::kName));
}
// Levels count from 1, so level 1 taps the object "level_1".
void openPicture(Harness& h, int level) {
  openList(h);
  ASSERT_TRUE(h.tap("level_" + std::to_string(level)));
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingActivity::kName));
}
// A point of the car's 660 x 484 frame on the screen (the canvas is centred at _w - 40, _h).
engine::Point carPoint(Harness& h, float fx, float fy) {
  const app::Geometry& g = h.s().geometry;
  // 330 and 242 are half of 660 and 484, which turns the canvas's centre into the frame's top left
  // corner. The car's body at (100, 260) thus lands at (_w - 270, _h + 18).
  return {g._w - 40 - 330 + fx, g._h - 242 + fy};
}
// The touch goes in by position, because what matters here is which part of the canvas lies under
// it. Time advances after each phase so that the app handles the press before the lift.
void tapAt(Harness& h, engine::Point p) {
  h.engine->touch().inject(TouchEvent::Began, p.x, p.y);
  h.advance(34);
  h.engine->touch().inject(TouchEvent::Ended, p.x, p.y);
  h.advance(34);
}
// Each call takes a new screenshot over the same file, so the pixel shows the screen as it is now.
// Fractions of a unit are cut off, not rounded.
testsupport::Rgba screenPixel(Harness& h, engine::Point p) {
  const std::string png = (h.docs() / "screen.png").string();
  h.engine->screenshot(png);
  return testsupport::pixelAt(png, static_cast<int>(p.x), static_cast<int>(p.y));
}
// Each channel may be off by 8, which absorbs the rounding from colours held as fractions: blue's
// 0.93 comes to 237.15 of 255 and is expected as 237. Alpha is not compared.
bool near(const testsupport::Rgba& c, int r, int g, int b) {
  return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
}

}  // namespace

// Odd levels lie in the upper row and even ones in the lower, with 350 units between columns.
// Level 9 is in the fifth column: 175 + 4 * 350 = 1575.
TEST(ColouringList, CardsRunDownThenRightInTwoRows) {
  struct Case {
    int level;
    float x, y;
  } cases[] = {{1, 175, 125}, {2, 175, 375}, {3, 525, 125}, {4, 525, 375}, {9, 1575, 125}, {10, 1575, 375}};
  for (const Case& c : cases) {
    engine::Point p = ColorDrawingLevelSelection::itemPlace(c.level);
    EXPECT_FLOAT_EQ(p.x, c.x) << "level " << c.level;
    EXPECT_FLOAT_EQ(p.y, c.y) << "level " << c.level;
  }
  // The places above come from the function alone; the opened list must put its cards at the same
  // places.
  Harness h;
  openList(h);
  engine::DisplayObject* third = h.find("level_3");
  ASSERT_NE(third, nullptr);
  EXPECT_FLOAT_EQ(third->x, 525);
  EXPECT_FLOAT_EQ(third->y, 125);
  // Ten pictures, five columns: the strip is 1700 wide, the scrolling width 220 more.
  EXPECT_FLOAT_EQ(list(h)->scrollView()->scrollWidth(), 1920);
  // Each card shows its own picture's outline.
  auto table = app::DrawingData::load(h.files());
  // An ASSERT, because the loop below indexes the table with level - 1 up to 9.
  ASSERT_EQ(table.size(), 10u);
  for (int level = 1; level <= 10; ++level) {
    auto* item = dynamic_cast<engine::Group*>(h.find("level_" + std::to_string(level)));
    ASSERT_NE(item, nullptr) << level;
    // Stays false when a card has no image with the id "card_outline", so a missing outline fails
    // just as a wrong one does.
    bool shown = false;
    for (const auto& c : item->children())
      if (auto* img = dynamic_cast<engine::Image*>(c.get()); img && img->id == "card_outline")
        shown = img->name() == table[static_cast<size_t>(level) - 1].completeSketch;
    EXPECT_TRUE(shown) << "level " << level;
  }
}

// The two presses sit on either side of the limit: 9 units hand the touch over to the scrolling, 8
// still count as a tap on the card.
TEST(ColouringList, ANineUnitMoveScrollsAndAnEightUnitOneOpensThePicture) {
  Harness h;
  openList(h);
  const engine::Point at = h.centreOf("level_1");
  h.press(at, {{-9, 0}, {-120, 0}});
  EXPECT_EQ(h.scene(), ColorDrawingLevelSelection::kName);
  // The finger ends 120 units to the left; the bound asks for a clear movement and leaves the
  // exact distance open.
  EXPECT_LT(scrollX(h), -50) << "the strip followed the finger";
  EXPECT_FALSE(h.find("card_pressed")) << "the highlight went with the hand-over";

  // Read after the scroll, because the card has moved along with the strip.
  const engine::Point second = h.centreOf("level_2");
  h.press(second, {{-8, 0}});
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingActivity::kName));
  EXPECT_EQ(h.s().GAMESLIST->getGameById(kId)->getCurrentLevel(), 2);
}

// The list is built again on return, so its position has to outlive it in the globals. Home on the
// colouring screen keeps that value, while home on the list itself clears it.
TEST(ColouringList, ThePositionIsKeptThroughTheColouringScreenAndResetByHome) {
  Harness h;
  openList(h);
  EXPECT_FLOAT_EQ(scrollX(h), 0);
  list(h)->scrollView()->setContentPosition(-300, std::nullopt);
  // Card 4 lies at 525 along the strip, so with the strip at -300 it is at 225 and still within
  // reach of a tap.
  ASSERT_TRUE(h.tap("level_4"));
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingActivity::kName));
  EXPECT_FLOAT_EQ(h.s().globals.colorDrawringScrollViewX, -300);
  ASSERT_TRUE(h.tap("home"));
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingLevelSelection::kName));
  EXPECT_FLOAT_EQ(scrollX(h), -300);

  ASSERT_TRUE(h.tap("home"));
  ASSERT_TRUE(h.advanceUntilScene("scene.MainScrollMenu"));
  // Zeroed on the way out to the menu, so the next opening starts at the first column again.
  EXPECT_FLOAT_EQ(h.s().globals.colorDrawringScrollViewX, 0);
  apptest::tapThumbnail(h, kId, 1);
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingLevelSelection::kName));
  EXPECT_FLOAT_EQ(scrollX(h), 0);
}

TEST(ColouringList, SelectingSendsTheEventAndLowersTheMusic) {
  standin::StandInServer relay;
  ASSERT_TRUE(relay.start());
  // The answer is set before the app starts, so that no event can arrive without one.
  relay.setDefault("POST", "/logEvent", standin::Reply(200, "{\"code\": 200}", "application/json"));
  HarnessOptions o;
  // The address is known once the server has started, and the harness takes its environment when
  // it is built; hence the order server, options, harness.
  o.environment = {{"PIMBOLO_RELAY_BASE_URL", relay.url()}};
  Harness h(o);
  openList(h);
  ASSERT_TRUE(h.tap("level_7"));
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingActivity::kName));
  EXPECT_EQ(h.s().GAMESLIST->getGameById(kId)->getCurrentLevel(), 7);
  // The music is checked on the colouring screen, after the picture has been chosen.
  EXPECT_FLOAT_EQ(h.s().soundController->bgVolumeValue(), 0.1f);
  const std::string selected = R"("event_type": "Game Level Selected")";
  // Compared as text within the body, so the spacing and the order of the keys count. The closing
  // brace is left out, so further properties may follow the level.
  const std::string props = R"("event_properties": {"game_id": "colour_drawing_game", "level_index": 7)";
  // The event travels apart from the scene change and may arrive later, so the test keeps the app
  // running until it does or the limit is reached. Every request is searched, since other events
  // may come in before this one.
  EXPECT_TRUE(h.engine->runtime().runUntil(
      [&] {
        for (const auto& r : relay.requests())
          if (r.body.find(selected) != std::string::npos && r.body.find(props) != std::string::npos)
            return true;
        return false;
      },
      10000));
}

TEST(ColouringScreen, ThePickersAndTheToolbarReachTheCanvas) {
  Harness h;
  openPicture(h, 1);
  // Null here would mean that the picture did not open; the check below stops the test before it
  // is used.
  ColorDrawingActivity* s = screen(h);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->canvas()->partCount(), 7);
  // The car's body (part 2) and its left wheel (part 6).
  const engine::Point body = carPoint(h, 100, 260), wheel = carPoint(h, 190, 335);

  ASSERT_TRUE(h.tap("swatch_blue"));
  EXPECT_FLOAT_EQ(s->brushes()->markerTint(1).b, 0.93f) << "the markers took the colour";
  ASSERT_TRUE(h.tap("fill_tool"));
  tapAt(h, body);
  // A reference to the canvas's own stack, so the later size checks see new actions without
  // fetching it again. It must not be used after the visit ends, since the next screen has its own
  // stack.
  const auto& undo = s->canvas()->pad().undoStack();
  ASSERT_EQ(undo.size(), 1u);
  EXPECT_EQ(undo[0].maskId, 2);
  EXPECT_EQ(undo[0].drawType, app::kFillTool);
  EXPECT_TRUE(near(screenPixel(h, body), 10, 48, 237));
  // The wheel's point lies within the car but belongs to part 6, so a fill of part 2 must leave it
  // white.
  EXPECT_TRUE(near(screenPixel(h, wheel), 255, 255, 255)) << "the wheel is its own part";

  // Size and colour are chosen while the fill tool is still active, and the pen after them; the
  // dab must carry both choices whatever the order of the taps.
  ASSERT_TRUE(h.tap("marker_32"));
  ASSERT_TRUE(h.tap("swatch_yellow"));
  ASSERT_TRUE(h.tap("pen_tool"));
  tapAt(h, wheel);
  // A tap with the pen counts as a whole action: one record holding a dab of the chosen size.
  ASSERT_EQ(undo.size(), 2u);
  EXPECT_EQ(undo[1].maskId, 6);
  EXPECT_EQ(undo[1].penData[0].brushimageSize, 32);
  EXPECT_TRUE(near(screenPixel(h, wheel), 255, 255, 0));

  ASSERT_TRUE(h.tap("undo"));
  EXPECT_TRUE(near(screenPixel(h, wheel), 255, 255, 255));
  ASSERT_TRUE(h.tap("redo"));
  EXPECT_TRUE(near(screenPixel(h, wheel), 255, 255, 0));
  ASSERT_TRUE(h.tap("erase_tool"));
  ASSERT_TRUE(h.tap("marker_8"));
  // The size is now 8 against the 32 of the yellow dab, so the eraser clears just the middle of
  // it, which is where the pixel is read.
  tapAt(h, wheel);
  EXPECT_EQ(undo.back().drawType, app::kEraseTool);
  EXPECT_EQ(undo.back().penData[0].brushimageSize, 8);
  EXPECT_TRUE(near(screenPixel(h, wheel), 255, 255, 255));

  // Every visit builds the screen anew: blank, red, size 8, the pen.
  ASSERT_TRUE(h.tap("home"));
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingLevelSelection::kName));
  ASSERT_TRUE(h.tap("level_1"));
  ASSERT_TRUE(h.advanceUntilScene(ColorDrawingActivity::kName));
  // The earlier pointer belonged to the screen left by home, so it is fetched again before any
  // check.
  s = screen(h);
  EXPECT_TRUE(s->canvas()->pad().undoStack().empty());
  EXPECT_EQ(s->canvas()->pad().tool(), app::kPenTool);
  EXPECT_EQ(s->colours()->selectedIndex(), 1);
  EXPECT_FLOAT_EQ(s->brushes()->getSelectedBrush(), 8);
  EXPECT_TRUE(near(screenPixel(h, body), 255, 255, 255));
}

// Two things are held together here: the parts an action does not touch keep their composites, and
// the picture made from kept composites equals one drawn from nothing. Either could hold while the
// other fails.
TEST(ColouringScreen, AnActionRedrawsOnlyItsOwnPartAndTheScreenShowsWhatAFreshDrawShows) {
  Harness h;
  openPicture(h, 1);
  ColorDrawingActivity* s = screen(h);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->canvas()->partCount(), 7);
  engine::Renderer& r = h.engine->renderer();
  // Reads how often each part's composite has been made so far. Parts count from 1 and the vector
  // from 0, so part 6 is at index 5.
  auto made = [&] {
    std::vector<uint64_t> out;
    for (int i = 1; i <= 7; ++i) out.push_back(r.keptPixels(s->canvas()->part(i)).made);
    return out;
  };
  const engine::Point body = carPoint(h, 100, 260), wheel = carPoint(h, 190, 335);
  struct Step {
    const char* what;
    std::function<void()> act;
    int remade;  // the one part whose composite is made again (0: none)
  };
  // The steps run on one canvas and build on each other: undo and redo act on the wheel's stroke,
  // so they remake part 6 and leave the filled body, part 2, alone.
  const Step steps[] = {
      {"a still frame", [] {}, 0},
      {"blue, then a fill of the body",
       [&] {
         ASSERT_TRUE(h.tap("swatch_blue"));
         ASSERT_TRUE(h.tap("fill_tool"));
         tapAt(h, body);
       },
       2},
      {"a stroke on a wheel",
       [&] {
         ASSERT_TRUE(h.tap("pen_tool"));
         auto& t = h.engine->touch();
         t.inject(TouchEvent::Began, wheel.x - 20, wheel.y);
         // Forty moves, from 19 units left of the wheel's point to 20 right of it, with y going 0
         // to 4 units down and back. They go in with no time between them, so a long stroke is
         // handled at once.
         for (int i = 1; i <= 40; ++i) t.inject(TouchEvent::Moved, wheel.x - 20 + i, wheel.y + (i % 5));
         t.inject(TouchEvent::Ended, wheel.x + 20, wheel.y);
         h.advance(34);
       },
       6},
      {"undo", [&] { ASSERT_TRUE(h.tap("undo")); }, 6},
      {"redo", [&] { ASSERT_TRUE(h.tap("redo")); }, 6},
      {"another tool", [&] { ASSERT_TRUE(h.tap("erase_tool")); }, 0},
  };
  const std::string shown = (h.docs() / "shown.png").string(), fresh = (h.docs() / "fresh.png").string();
  // Draws once before counting, so that the first step, a still frame, starts with every composite
  // already made.
  h.engine->render();
  for (const Step& step : steps) {
    const std::vector<uint64_t> before = made();
    step.act();
    h.engine->render();
    const std::vector<uint64_t> after = made();
    // The two sides are compared as truth values, so a part remade needlessly fails as surely as
    // one that should have been remade and was not. With remade at 0 no part matches, since i
    // starts at 1.
    for (int i = 1; i <= 7; ++i)
      EXPECT_EQ(after[i - 1] > before[i - 1], i == step.remade) << step.what << ": part " << i;
    // What the renderer holds is saved first, before the fresh frame is drawn.
    ASSERT_TRUE(engine::saveRendererPng(r.sdl(), shown));
    ASSERT_TRUE(testsupport::saveFreshFrame(*h.engine, fresh));
    auto diff = testsupport::compareImages(shown, fresh);
    ASSERT_TRUE(diff.comparable);
    // Exactly 0: one pixel left over from an old composite would fail the step.
    EXPECT_EQ(diff.meanAbs, 0) << step.what;
  }
}

TEST(ColouringScreen, SavingTakesThePhotoLibrarysAnswerForEachBranch) {
  Harness h;
  openPicture(h, 1);
  ColorDrawingActivity* s = screen(h);
  ASSERT_NE(s, nullptr);
  // The body is filled before saving, so that the saved file has a colour to check besides white.
  const engine::Point body = carPoint(h, 100, 260);
  ASSERT_TRUE(h.tap("swatch_blue"));
  ASSERT_TRUE(h.tap("fill_tool"));
  tapAt(h, body);
  auto& native = h.native();
  const std::string success =
      "Image saved to library. If you did not see image in library than please grant permissions from "
      "settings.";

  // Usable: the canvas alone goes to the library as a PNG of its bounds and pixels, and the
  // temporary file goes once the library has answered.
  s->canvas()->saveImageToMemory();
  auto saves = native.callsNamed("saveToPhotoLibrary");
  ASSERT_EQ(saves.size(), 1u);
  const std::string file = saves[0].args["file"];
  {
    // The file is opened before time advances: the library has not answered yet, so the capture
    // must still be there.
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    // The board, not the frame: 660 + 2 * 22 = 704 wide and 484 + 2 * 30 = 544 high.
    EXPECT_EQ(png->w, 704);
    EXPECT_EQ(png->h, 544);
    SDL_FreeSurface(png);
    // The body 100 + 22 units in from the board's left edge, 260 + 30 down.
    EXPECT_TRUE(near(testsupport::pixelAt(file, 122, 290), 10, 48, 237));
    // The wheel is 90 units right of the body's point and 75 below it (190 - 100 and 335 - 260),
    // so the same offsets hold in the file.
    EXPECT_TRUE(near(testsupport::pixelAt(file, 122 + 90, 290 + 75), 255, 255, 255)) << "the wheel";
  }
  // Lets the library answer; the removal of the file and the alert both follow from that answer.
  h.advance(100);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(native.openAlert());
  EXPECT_EQ(native.openAlert()->request.title, "Alert");
  EXPECT_EQ(native.openAlert()->request.message, success);
  native.pressAlertButton(0);

  // Two saves before the library has answered either: each has its own capture, and each goes
  // once answered.
  s->canvas()->saveImageToMemory();
  s->canvas()->saveImageToMemory();
  saves = native.callsNamed("saveToPhotoLibrary");
  ASSERT_EQ(saves.size(), 3u);
  const std::string first = saves[1].args["file"], second = saves[2].args["file"];
  // With one shared name the second capture would overwrite the first while it is still being
  // saved, and the first answer would remove the file of both.
  EXPECT_NE(first, second);
  EXPECT_TRUE(fs::exists(first) && fs::exists(second));
  h.advance(100);
  EXPECT_FALSE(fs::exists(first) || fs::exists(second));
  while (native.openAlert()) native.pressAlertButton(0);

  // The four switches describe the phone before the tap. saves and asks say how many calls that
  // one tap may add, so a branch that both asks and saves fails.
  struct Case {
    const char* what;
    bool present, usable, canAsk, works;
    size_t saves, asks;
    const char* title;  // "" when no alert shows
    const char* message;
  } cases[] = {
      {"a failed write", true, true, true, false, 1, 0, "Error",
       "The image could not be saved. Please try again."},
      {"no access, and the request can be shown", true, false, true, true, 0, 1, "", ""},
      {"no access, and no request can be shown", true, false, false, true, 0, 0, "Alert",
       "You don't have permissoins to access photo library. Please allow permissions from settings to use "
       "this "
       "feature"},
      {"no photo library", false, false, true, true, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    // The calls and alerts pile up over the whole test, so each case compares against the counts
    // taken just before its tap.
    const size_t savesBefore = native.callsNamed("saveToPhotoLibrary").size();
    const size_t asksBefore = native.callsNamed("requestPermission").size();
    const size_t alertsBefore = native.alerts().size();
    native.photoLibrary.present = c.present;
    native.photoLibrary.usable = c.usable;
    native.permissionsAvailable = c.canAsk;
    native.photoLibraryWorks = c.works;
    // These cases go through the toolbar's button, where the saves above called the canvas
    // directly.
    ASSERT_TRUE(h.tap("save")) << c.what;
    h.advance(100);
    EXPECT_EQ(native.callsNamed("saveToPhotoLibrary").size() - savesBefore, c.saves) << c.what;
    auto asks = native.callsNamed("requestPermission");
    ASSERT_EQ(asks.size() - asksBefore, c.asks) << c.what;
    // Guards back(): in a case that asks for nothing, the last request would belong to an earlier
    // case or not exist.
    if (c.asks) {
      EXPECT_EQ(asks.back().args["permission"], "photoLibrary") << c.what;
    }
    if (*c.title) {
      ASSERT_EQ(native.alerts().size(), alertsBefore + 1) << c.what;
      EXPECT_EQ(native.alerts().back().request.title, c.title) << c.what;
      EXPECT_EQ(native.alerts().back().request.message, c.message) << c.what;
      // Closed here so that the next case starts without an open alert.
      native.pressAlertButton(0);
    } else {
      EXPECT_EQ(native.alerts().size(), alertsBefore) << c.what;
    }
    // Looks only at the alerts this case raised, since the earlier, successful saves did show the
    // message.
    for (size_t i = alertsBefore; i < native.alerts().size(); ++i)
      EXPECT_NE(native.alerts()[i].request.message, success) << c.what << " never says it saved";
  }
}

TEST(ColouringPictures, EveryShippedPictureHasDisjointPartsBigEnoughForAFinger) {
  Harness h;
  auto table = app::DrawingData::load(h.files());
  // Every level on offer needs its own row in the table; spare rows are allowed.
  ASSERT_GE(table.size(), h.s().GAMESLIST->getGameById(kId)->getLevels().size());
  const size_t expectedParts[] = {7, 5, 6};
  for (size_t row = 0; row < table.size(); ++row) {
    const app::ColouringPicture& pic = table[row];
    const std::string what = "row " + std::to_string(row + 1);
    if (row < 3) {
      EXPECT_EQ(pic.parts(), expectedParts[row]) << what;
    }
    EXPECT_GE(pic.parts(), 5u) << what;
    EXPECT_LE(pic.parts(), 8u) << what;
    // Entry 0 is the board, the same for every picture, so the loop over parts below starts at 1.
    ASSERT_EQ(pic.originalImage[0], "assets/drawing_game/board.png") << what;
    ASSERT_EQ(pic.maskedImage[0], "assets/drawing_game/test_mask.png") << what;
    EXPECT_TRUE(h.files().findResourceFile(pic.completeSketch)) << what;
    // For each pixel of the frame, the number of the part that has claimed it, or 0. It is made
    // anew for each picture, as parts of different pictures may overlap.
    std::vector<int> owners(660 * 484, 0);
    for (size_t k = 1; k < pic.parts(); ++k) {
      EXPECT_TRUE(h.files().findResourceFile(pic.originalImage[k])) << what << " part " << k + 1;
      auto maskPath = h.files().findResourceFile(pic.maskedImage[k]);
      ASSERT_TRUE(maskPath) << what << " mask " << k + 1;
      EXPECT_FALSE(
          h.files().findResourceFile(fs::path(pic.maskedImage[k]).replace_extension("").string() + "@2x.png"))
          << what << ": a mask has no @2x file";
      SDL_Surface* raw = IMG_Load(maskPath->string().c_str());
      ASSERT_NE(raw, nullptr);
      // Gives every mask four bytes per pixel, whatever the file's format, so that the loop below
      // can read one byte at x * 4.
      SDL_Surface* m = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(raw);
      // The size is settled before the loop, which walks 660 x 484 pixels without looking at the
      // surface's own bounds.
      ASSERT_EQ(m->w, 660) << what;
      ASSERT_EQ(m->h, 484) << what;
      // The largest all-white square, and no pixel white in two masks.
      std::vector<int> prev(661, 0), cur(661, 0);
      int best = 0;
      for (int y = 0; y < 484; ++y) {
        for (int x = 0; x < 660; ++x) {
          // Rows are pitch bytes apart, which may be more than 660 * 4. A grey edge pixel counts
          // as white from 128 upwards.
          const bool white = static_cast<Uint8*>(m->pixels)[y * m->pitch + x * 4] > 127;
          if (white) {
            EXPECT_EQ(owners[static_cast<size_t>(y) * 660 + x], 0)
                << what << ": parts " << owners[static_cast<size_t>(y) * 660 + x] << " and " << k + 1
                << " overlap";
            owners[static_cast<size_t>(y) * 660 + x] = static_cast<int>(k) + 1;
          }
          // The side of the largest white square whose lower right corner is this pixel: one more
          // than the smallest of its neighbours up-left, above and left. Neighbours of 2, 3 and 2
          // give 3. Column 0 of both rows stays 0, so x = 0 needs no case of its own.
          cur[x + 1] = white ? 1 + std::min({prev[x], prev[x + 1], cur[x]}) : 0;
          best = std::max(best, cur[x + 1]);
        }
        // The finished row becomes the row above. The old one is overwritten from left to right,
        // so it needs no clearing.
        std::swap(prev, cur);
      }
      SDL_FreeSurface(m);
      // A part may have any shape, but somewhere it must hold a square of 40 x 40 units.
      EXPECT_GE(best, 40) << what << " part " << k + 1;
    }
  }
}
