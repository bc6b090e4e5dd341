// The colouring canvas on its pixels, with a three-part fixture (tests/data/app/DrawingGame): which
// part a touch reaches, strokes kept to their part, fills and their undo, the eraser, redo in the
// stored colours and sizes; the picture table's bad rows.

#include <gtest/gtest.h>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/DrawingGame/DrawingCanvas.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Mask.hpp"
#include "support/HeadlessWidgets.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using app::DrawingCanvas;
using app::kEraseTool;
using app::kFillTool;
using app::kPenTool;
using engine::TouchEvent;

namespace {

// The canvas at (568, 320) of a 1136 x 640 screen, one pixel per unit: the 660 x 484 frame spans
// x 238..898, y 78..562. Part 2 is the frame's left part (screen x < 566), part 3 the square x
// 466..666, y 218..418 over it, part 1 the board everywhere else.
constexpr float kCx = 568, kCy = 320;
// The 704 x 544 board reaches beyond the frame, over x 216..920 and y 48..592, which is why the
// margin point (225, 60) is on the board though outside the frame. At (500, 300) parts 2 and 3
// both have white masks.
const engine::Point kOnlyPart2{400, 150}, kPart3OverPart2{500, 300}, kOnlyPart3{620, 300},
    kOnlyBoard{750, 200}, kBoardMargin{225, 60};

// On the screen kBlue becomes about 10, 48, 237, each fraction times 255.
const engine::Color kRed{1, 0, 0, 1}, kBlue{0.04f, 0.19f, 0.93f, 1}, kGreen{0, 1, 0, 1};

// Builds one canvas per test on a headless engine, without the app's screen or its pickers. A test
// sets colour and size and then touches: the canvas asks for both through the two callbacks, so a
// change counts from the next action on. Touches go through the engine's own input, and results
// are read from screenshots and from the undo stack.
struct CanvasFixture : ::testing::Test, testsupport::HeadlessWidgets {
  testsupport::TempDir tmp;
  std::shared_ptr<DrawingCanvas> canvas;
  std::optional<engine::Color> colour;  // what the colour picker gives
  std::optional<float> size;            // what the brush picker gives

  void SetUp() override {
    const fs::path fixture = fs::path(PIMBOLO_TEST_DATA) / "app/DrawingGame";
    // A solid white brush takes on the exact colour of its tint and makes square dabs, so the edge
    // of a stroke can be worked out from its size.
    testsupport::writeSolidPng(tmp.path() / DrawingCanvas::kBrush, 8, 8, 255, 255, 255);
    // Fully transparent, so the outline above the parts cannot alter the pixels that the tests
    // read.
    testsupport::writeSolidPng(tmp.path() / "outline.png", 8, 8, 0, 0, 0, 0);
    // Masks are cached beyond a single engine, so those loaded by an earlier test are dropped
    // before this one starts.
    engine::Mask::clearCache();
    // The pictures written above must exist by now: the engine looks for its files in the
    // temporary folder as well as in the fixture.
    startEngine({tmp.path(), fixture}, tmp.path() / "documents");
    make({.completeSketch = "outline.png",
          .originalImage = {"board.png", "part_2.png", "part_3.png"},
          .maskedImage = {"board_mask.png", "mask_2.png", "mask_3.png"}});
  }
  void make(const app::ColouringPicture& picture) {
    // A test may call make again for another picture; the old canvas has to leave the stage first,
    // or it would still lie there under the new one and take touches.
    if (canvas) canvas->removeSelf();
    // The callbacks hold the fixture's address, so the canvas must not outlive the fixture;
    // TearDown lets go of it.
    canvas = DrawingCanvas::init(*ctx, {.cSelectedLevelData = picture,
                                        .selectedColor = [this] { return colour; },
                                        .selectedBrush = [this] { return size; }});
    canvas->setPosition(kCx, kCy);
    engine->stage().insert(canvas);
    canvas->drawImage();
  }
  void TearDown() override {
    // Released before the engine stops, because the canvas and its pictures belong to that engine.
    canvas.reset();
    stopEngine();
  }

  void touch(TouchEvent::Phase p, engine::Point at) { engine->touch().inject(p, at.x, at.y); }
  void tap(engine::Point at) {
    touch(TouchEvent::Began, at);
    touch(TouchEvent::Ended, at);
  }
  // A horizontal stroke of unit moves from `from` to x = toX.
  void line(engine::Point from, float toX) {
    // Moving one unit at a time leaves no gaps: from 250 to 350 there are 100 moves, the last at
    // 350. A toX left of the start gives no moves at all, just a press and a lift.
    touch(TouchEvent::Began, from);
    for (float x = from.x + 1; x <= toX; x += 1) touch(TouchEvent::Moved, {x, from.y});
    touch(TouchEvent::Ended, {toX, from.y});
  }
  // Takes a fresh screenshot on every call, so it shows the result of the touches made so far.
  testsupport::Rgba screen(engine::Point at) {
    const std::string png = (tmp.path() / "screen.png").string();
    engine->screenshot(png);
    return testsupport::pixelAt(png, static_cast<int>(at.x), static_cast<int>(at.y));
  }
  const std::vector<app::StrokeRecord>& undoStack() { return canvas->pad().undoStack(); }
};

// Each channel may differ by 6 of 255 to absorb rounding; alpha is left out.
void expectColour(const testsupport::Rgba& got, engine::Color want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r * 255, 6) << what;
  EXPECT_NEAR(got.g, want.g * 255, 6) << what;
  EXPECT_NEAR(got.b, want.b * 255, 6) << what;
}
// Both the colour of an unpainted part in this fixture and the colour the eraser paints.
const engine::Color kWhite{1, 1, 1, 1};

}  // namespace

TEST_F(CanvasFixture, ATouchReachesTheTopmostPartWhoseMaskIsWhiteThere) {
  ASSERT_EQ(canvas->partCount(), 3);
  EXPECT_EQ(canvas->part(2)->id, "part_2");
  struct Case {
    const char* what;
    engine::Point at;
    int part;
  } cases[] = {
      {"the left part alone", kOnlyPart2, 2},
      {"where the square lies over the left part", kPart3OverPart2, 3},
      {"the square alone", kOnlyPart3, 3},
      {"the board, inside the frame", kOnlyBoard, 1},
      {"the board's margin outside the frame", kBoardMargin, 1},
  };
  // With the fill tool each tap leaves one record, whose maskId names the part that was reached.
  canvas->selectedDrawType(kFillTool);
  for (const Case& c : cases) {
    tap(c.at);
    ASSERT_FALSE(undoStack().empty()) << c.what;
    EXPECT_EQ(undoStack().back().maskId, c.part) << c.what;
    EXPECT_EQ(undoStack().back().drawType, kFillTool) << c.what;
  }
  // Outside the board nothing is reached.
  const size_t before = undoStack().size();
  // x = 100 is left of the board's edge at 216, so the touch must leave no record.
  tap({100, 320});
  EXPECT_EQ(undoStack().size(), before);
}

TEST_F(CanvasFixture, AMaskOfAnotherPixelSizeIsStretchedToItsPart) {
  // The fixture's masks are a quarter of the 660 x 484 parts, the board's 16 x 12.
  EXPECT_FLOAT_EQ(canvas->part(2)->mask()->xScale, 4);
  // The masks of the parts are 165 x 121 pixels: 660 / 165 and 484 / 121 are both 4.
  EXPECT_FLOAT_EQ(canvas->part(2)->mask()->yScale, 4);
  EXPECT_FLOAT_EQ(canvas->part(1)->mask()->xScale, 44);
  // The two directions scale separately: 704 / 16 is 44, while 544 / 12 is about 45.33.
  EXPECT_FLOAT_EQ(canvas->part(1)->mask()->yScale, 544.0f / 12);
}

TEST_F(CanvasFixture, AStrokeOrAFillStaysInThePartWhereItsTouchBegan) {
  colour = kBlue;
  // A pen stroke from the left part across the seam into the board colours the left part only.
  line(kOnlyPart2, 700);
  // Crossing into another part neither ends the stroke nor starts a second one.
  ASSERT_EQ(undoStack().size(), 1u);
  EXPECT_EQ(undoStack()[0].maskId, 2);
  expectColour(screen({450, 150}), kBlue, "the stroke in its own part");
  // x = 650 is past the seam at 566 but still on the stroke's path, which runs to 700, so it is
  // the mask of part 2 that hides the dabs here.
  expectColour(screen({650, 150}), kWhite, "the stroke's dabs beyond the seam stay hidden");

  // A fill begun on the square and lifted over the board fills the square.
  canvas->selectedDrawType(kFillTool);
  colour = kGreen;
  touch(TouchEvent::Began, kOnlyPart3);
  touch(TouchEvent::Moved, kOnlyBoard);
  // Lifted over the board on purpose: the part is chosen when the touch begins, so the board must
  // stay white.
  touch(TouchEvent::Ended, kOnlyBoard);
  EXPECT_EQ(undoStack().back().maskId, 3);
  expectColour(screen(kOnlyPart3), kGreen, "the square");
  expectColour(screen(kPart3OverPart2), kGreen, "the square over the left part");
  expectColour(screen(kOnlyBoard), kWhite, "the board where the fill was lifted");
}

TEST_F(CanvasFixture, FillsAndStrokesStackAndUndoInTheOrderMade) {
  // Well to the left of the square, which starts at x = 466, so nothing lies over part 2 here.
  const engine::Point inPart2{300, 300};
  canvas->selectedDrawType(kFillTool);
  colour = kRed;
  tap(inPart2);
  expectColour(screen(inPart2), kRed, "filled red");
  colour = kBlue;
  tap(inPart2);
  expectColour(screen(inPart2), kBlue, "then blue");
  // A fill keeps no dabs; its colour is carried by the tint of its image.
  EXPECT_TRUE(undoStack().back().penData.empty());
  EXPECT_EQ(undoStack().back().maskedImage->tint.get().b, kBlue.b);
  canvas->undo();
  expectColour(screen(inPart2), kRed, "undo: red again");
  canvas->undo();
  expectColour(screen(inPart2), kWhite, "undo: unfilled");

  // Strokes after a fill lie above it; a second fill hides both.
  canvas->redo();
  canvas->selectedDrawType(kPenTool);
  colour = kBlue;
  size = 16;
  // At size 16 the stroke covers y 292 to 308, so y = 330 still shows the fill beneath.
  line({250, 300}, 350);
  expectColour(screen({300, 300}), kBlue, "the stroke over the fill");
  expectColour(screen({300, 330}), kRed, "the fill beside the stroke");
  canvas->selectedDrawType(kFillTool);
  colour = kGreen;
  // Another point of the same part, to show that a fill covers the whole part wherever it is
  // tapped.
  tap({300, 250});
  expectColour(screen({300, 300}), kGreen, "the second fill over the stroke");
  expectColour(screen({300, 330}), kGreen, "the second fill over the first");
  // The red fill, the stroke and the green fill. The blue fill was still waiting for redo when the
  // stroke began and was dropped then.
  EXPECT_EQ(undoStack().size(), 3u);
}

TEST_F(CanvasFixture, TheEraserPaintsWhiteAtTheChosenSize) {
  canvas->selectedDrawType(kFillTool);
  colour = kRed;
  tap({300, 300});
  canvas->selectedDrawType(kEraseTool);
  colour = kBlue;  // the eraser ignores the colour
  size = 32;
  tap({300, 300});
  const app::StrokeRecord& r = undoStack().back();
  // A press and a lift without a move give exactly one dab.
  ASSERT_EQ(r.penData.size(), 1u);
  EXPECT_EQ(r.drawType, kEraseTool);
  EXPECT_EQ(r.penData[0].brushimageSize, 32);
  EXPECT_EQ(r.penData[0].color.r, 1);
  EXPECT_EQ(r.penData[0].color.b, 1);
  expectColour(screen({300, 300}), kWhite, "the dab's centre");
  // The dab reaches 16 units either way from x = 300, so 313 is inside it and 320 outside.
  expectColour(screen({313, 300}), kWhite, "inside the 32-unit dab");
  expectColour(screen({320, 300}), kRed, "beyond the dab");
}

TEST_F(CanvasFixture, ATouchDownWithAnyToolEmptiesRedo) {
  // The empty name stands for no tool at all: redo must be emptied by the touch itself, not by
  // what a tool does with it.
  for (const char* tool : {kPenTool, kFillTool, kEraseTool, ""}) {
    canvas->selectedDrawType(kPenTool);
    line({300, 300}, 310);
    canvas->undo();
    ASSERT_EQ(canvas->pad().redoStack().size(), 1u) << tool;
    canvas->selectedDrawType(tool);
    // The touch lands on the board while the undone stroke was in part 2, so redo is one stack for
    // the whole canvas.
    touch(TouchEvent::Began, kOnlyBoard);
    // Checked before the lift, since the press alone has to empty it.
    EXPECT_TRUE(canvas->pad().redoStack().empty()) << "tool '" << tool << "'";
    touch(TouchEvent::Ended, kOnlyBoard);
    while (!undoStack().empty()) canvas->undo();
  }
}

TEST_F(CanvasFixture, RedoUsesTheStoredColoursAndSizes) {
  colour = kBlue;
  size = 32;
  line({300, 300}, 340);
  canvas->undo();
  // The pickers change between undo and redo; had redo asked them again, the stroke would come
  // back red and narrow.
  colour = kRed;
  size = 8;
  canvas->redo();
  ASSERT_EQ(undoStack().size(), 1u);
  for (const app::PenDab& p : undoStack()[0].penData) {
    EXPECT_EQ(p.brushimageSize, 32);
    EXPECT_FLOAT_EQ(p.color.b, kBlue.b);
  }
  // 13 units below the stroke's middle: inside a width of 32, which reaches 16, but outside one of
  // 8, which reaches 4.
  expectColour(screen({320, 313}), kBlue, "the redone stroke is 32 wide, blue");

  canvas->selectedDrawType(kFillTool);
  colour = kGreen;
  tap(kOnlyPart3);
  canvas->undo();
  colour = kRed;
  canvas->redo();
  // A redone fill is a record again, with the colour it was made with and not the red chosen
  // since.
  EXPECT_FLOAT_EQ(undoStack().back().color.g, 1);
  expectColour(screen(kOnlyPart3), kGreen, "the fill redone in its own colour");
}

TEST_F(CanvasFixture, NothingGivenFallsBackToRedAndSizeEight) {
  // Empty values are what a picker gives when nothing is selected; the canvas then has to supply
  // its own.
  colour.reset();
  size.reset();
  tap(kOnlyPart3);
  ASSERT_EQ(undoStack().size(), 1u);
  // No tool was chosen either, and the tap still left a dab, so the pen is the tool a new canvas
  // starts with.
  EXPECT_EQ(undoStack()[0].penData[0].brushimageSize, 8);
  EXPECT_EQ(undoStack()[0].penData[0].color.r, 1);
  EXPECT_EQ(undoStack()[0].penData[0].color.g, 0);
}

TEST_F(CanvasFixture, APictureWithoutPartsShowsTheOutlineAndPaintsNothing) {
  // Replaces the fixture's canvas with one whose picture has neither parts nor an outline name.
  make({});
  EXPECT_EQ(canvas->partCount(), 0);
  EXPECT_EQ(canvas->outline()->name(), app::DrawingData::kPlaceholder);
  // The canvas's centre, where a part would have been if the picture had one.
  tap({568, 320});
  EXPECT_TRUE(undoStack().empty());
}

TEST(DrawingData, ARowWhoseListsDifferInLengthUsesTheShorter) {
  const nlohmann::json table = nlohmann::json::parse(R"([
    {"completeSketch": "a.png", "sketchImageData": {"originalImage": ["1", "2", "3"], "maskedImage": ["m1", "m2"]}},
    "not a row",
    {"completeSketch": "c.png", "sketchImageData": {"originalImage": ["1"], "maskedImage": ["m1", "m2", "m3"]}},
    {"completeSketch": "d.png"}
  ])");
  // A bad row becomes an empty picture and is not dropped, so the rows after it keep their level
  // numbers: "c.png" remains level 3.
  auto rows = app::DrawingData::parse(table);
  ASSERT_EQ(rows.size(), 4u);
  // Three pictures and two masks leave two parts; the third picture has no mask and is cut off.
  EXPECT_EQ(rows[0].parts(), 2u);
  EXPECT_EQ(rows[0].maskedImage.size(), 2u);
  EXPECT_EQ(rows[1].parts(), 0u);
  EXPECT_EQ(rows[2].parts(), 1u);
  EXPECT_EQ(rows[2].maskedImage, std::vector<std::string>{"m1"});
  EXPECT_EQ(rows[3].parts(), 0u);
  // Levels count from 1, so level 3 is rows[2]; level 0 and level 5 of four rows give nothing.
  EXPECT_EQ(app::DrawingData::row(rows, 3)->completeSketch, "c.png");
  EXPECT_FALSE(app::DrawingData::row(rows, 0));
  EXPECT_FALSE(app::DrawingData::row(rows, 5));
}

TEST_F(CanvasFixture, APartDrawsItsFinishedWorkAsOneLayerWhateverWasDone) {
  const engine::Point inPart2{300, 300};
  colour = kBlue;
  // Twenty strokes, 5 units apart from y = 250 to 345. The eleventh runs along y = 300, through
  // the point that is read later.
  for (int i = 0; i < 20; ++i) line({250, 250 + static_cast<float>(i) * 5}, 350);
  canvas->selectedDrawType(kFillTool);
  colour = kRed;
  tap(inPart2);
  canvas->selectedDrawType(kPenTool);
  colour = kGreen;
  touch(TouchEvent::Began, inPart2);
  // While a stroke lasts its own layer shows above the base and the finished work.
  EXPECT_EQ(canvas->part(2)->children().size(), 3u);
  touch(TouchEvent::Ended, inPart2);
  EXPECT_EQ(canvas->part(2)->children().size(), 2u) << "the base picture and one layer of finished work";
  // Twenty strokes, one fill and one more stroke. Joining the finished work into one layer must
  // not join its records, or undo could not go back step by step.
  EXPECT_EQ(undoStack().size(), 22u);
  expectColour(screen(inPart2), kGreen, "the last stroke");
  canvas->undo();
  expectColour(screen(inPart2), kRed, "the fill under it");
  canvas->undo();
  // The records have to hold enough to rebuild the layer, since the fill had covered these strokes
  // completely.
  expectColour(screen(inPart2), kBlue, "the strokes under the fill");
  while (!undoStack().empty()) canvas->undo();
  expectColour(screen(inPart2), kWhite, "all undone");
  while (!canvas->pad().redoStack().empty()) canvas->redo();
  // Redo brings the actions back in the order they were made, so the green stroke ends up on top
  // again.
  expectColour(screen(inPart2), kGreen, "all redone");
  // Undoing and redoing everything must not leave extra layers behind.
  EXPECT_EQ(canvas->part(2)->children().size(), 2u);
}
