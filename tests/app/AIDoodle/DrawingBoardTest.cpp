// The sketch board on its layers' pixels: the dabs a move paints, isDrawn, undo and redo keeping
// the stacking order, the mask's clip and touch limit, the saved sketch; and the toolbar's
// selection rule.

#include <gtest/gtest.h>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/AIDoodle/DrawingBoard.hpp"
#include "app/sceneWidgets/AIDoodle/DrawingToolbar.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Mask.hpp"
#include "support/HeadlessWidgets.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using app::DrawingBoard;
using app::kEraseTool;
using app::kPenTool;
using engine::TouchEvent;

namespace {

// The board at (568, 320) on a 1136 x 640 screen, one pixel per unit: its surface spans x 190..946,
// y 32..608. The mask hides the board's right 100 units (x 846..946 on the screen).
constexpr float kCx = 568, kCy = 320;
constexpr float kMaskEdge = 846;

// Draws a mask of the board's size, white on columns 0..655 and black on 656..755. Both parts are
// fully opaque, so it is brightness and not alpha that tells shown from hidden.
void writeMask(const fs::path& p) {
  fs::create_directories(p.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 756, 576, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  SDL_Rect black{656, 0, 100, 576};
  SDL_FillRect(s, &black, SDL_MapRGBA(s->format, 0, 0, 0, 255));
  IMG_SavePNG(s, p.string().c_str());
  SDL_FreeSurface(s);
}

struct BoardFixture : ::testing::Test, testsupport::HeadlessWidgets {
  testsupport::TempDir tmp;
  std::shared_ptr<DrawingBoard> board;

  // The pictures go to disk before the engine and the board start to use them. The mask cache is
  // emptied through a static call, so it isn't bound to one engine; clearing it makes this test
  // use the mask just written to its own folder.
  void SetUp() override {
    const fs::path dir = tmp.path();
    testsupport::writeSolidPng(dir / "assets/ai_doodle/brush.png", 12, 12, 255, 255, 255);
    // Grey 200 sits apart from the pen's 0 and from the 255 of the eraser and the empty screen, so
    // the red channel alone tells what a pixel shows.
    testsupport::writeSolidPng(dir / "assets/ai_doodle/board/drawing_board.png", 756, 576, 200, 200, 200);
    writeMask(dir / "assets/ai_doodle/board/drawing_board_mask.png");
    engine::Mask::clearCache();
    startEngine({dir}, dir / "documents");
    utility->wallClock = [] { return int64_t{1700000000}; };
    board = DrawingBoard::init(*ctx);
    board->setPosition(kCx, kCy);
    engine->stage().insert(board);
    board->drawBoard();
  }
  void TearDown() override {
    // The fixture holds its own reference, so it is let go first; otherwise the board would
    // outlive the engine it was built on.
    board.reset();
    stopEngine();
  }

  void touch(TouchEvent::Phase p, float x, float y) { engine->touch().inject(p, x, y); }
  // A stroke from (x, y) through each offset in turn, one move event per point.
  void stroke(float x, float y, const std::vector<engine::Point>& path) {
    touch(TouchEvent::Began, x, y);
    for (const auto& p : path) touch(TouchEvent::Moved, p.x, p.y);
    // The release repeats the last point, so it adds no distance and the dab counts come from the
    // moves alone. With an empty path it falls on the start, which makes the stroke a tap.
    touch(TouchEvent::Ended, path.empty() ? x : path.back().x, path.empty() ? y : path.back().y);
  }
  // A straight horizontal stroke of n unit moves.
  void line(float x, float y, int n) {
    std::vector<engine::Point> path;
    // Each point is one unit past the last, so a line of n moves records n + 1 dabs, counting the
    // one laid at touch-down.
    for (int i = 1; i <= n; ++i) path.push_back({x + i, y});
    stroke(x, y, path);
  }
  testsupport::Rgba screen(int x, int y) {
    const std::string png = (tmp.path() / "screen.png").string();
    engine->screenshot(png);
    return testsupport::pixelAt(png, x, y);
  }
  const std::vector<app::StrokeRecord>& undoStack() { return board->pad().undoStack(); }
};

}  // namespace

TEST_F(BoardFixture, AMovePaintsOneDabPerWholeUnitBackTowardsThePreviousTouch) {
  struct Case {
    const char* what;
    std::vector<engine::Point> moves;  // from (kCx, kCy)
    std::vector<engine::Point> dabs;   // local points after the first
  } cases[] = {
      {"a tap leaves one dab", {}, {}},
      {"a move of 3 units paints 3 dabs, from 1 behind the point back to the start",
       {{kCx + 3, kCy}},
       {{2, 0}, {1, 0}, {0, 0}}},
      {"a move of 2.5 units paints 2 dabs", {{kCx + 2.5f, kCy}}, {{1.5f, 0}, {0.5f, 0}}},
      {"moves under 1 unit paint none and are not carried over",
       {{kCx + 0.6f, kCy}, {kCx + 1.2f, kCy}, {kCx + 1.8f, kCy}},
       {}},
      {"a diagonal move of 5 units (3, 4)",
       {{kCx + 3, kCy + 4}},
       {{2.4f, 3.2f}, {1.8f, 2.4f}, {1.2f, 1.6f}, {0.6f, 0.8f}, {0, 0}}},
  };
  for (const Case& c : cases) {
    board->clearBoard();
    stroke(kCx, kCy, c.moves);
    ASSERT_EQ(undoStack().size(), 1u) << c.what;
    const auto& dabs = undoStack()[0].penData;
    ASSERT_EQ(dabs.size(), c.dabs.size() + 1) << c.what;
    EXPECT_FLOAT_EQ(dabs[0].x, 0) << c.what;
    // Dab i lies i + 1 units behind the end of the move. For (3, 4), length 5, dab 0 is 4/5 of the
    // way along, at (2.4, 3.2), and dab 4 is back on the start; for 2.5 units the dabs stand at
    // 1.5 and 0.5 and the last half unit gets none.
    for (size_t i = 0; i < c.dabs.size(); ++i) {
      EXPECT_NEAR(dabs[i + 1].x, c.dabs[i].x, 1e-4) << c.what << " dab " << i + 1;
      EXPECT_NEAR(dabs[i + 1].y, c.dabs[i].y, 1e-4) << c.what << " dab " << i + 1;
      EXPECT_EQ(dabs[i + 1].brushimageSize, 12) << c.what;
    }
    EXPECT_EQ(undoStack()[0].drawType, kPenTool);
    EXPECT_EQ(undoStack()[0].maskId, 1);
  }
}

// The threshold lies between 40 and 41 dabs, and line(x, y, n) gives n + 1, so 40 moves just
// qualify and 39 do not. Length doesn't make up for number: one stroke of 301 dabs still fails.
TEST_F(BoardFixture, IsDrawnWantsTwoLongPenStrokesStillOnTheBoard) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    bool drawn;
  } cases[] = {
      {"two pen strokes of 41 dabs", [&] { line(300, 200, 40), line(300, 300, 40); }, true},
      {"40 and 41 dabs", [&] { line(300, 200, 39), line(300, 300, 40); }, false},
      {"one long pen stroke", [&] { line(300, 200, 300); }, false},
      {"two long eraser strokes",
       [&] {
         board->selectedDrawType(kEraseTool);
         line(300, 200, 60), line(300, 300, 60);
       },
       false},
      {"two long pen strokes, one undone",
       [&] {
         line(300, 200, 60), line(300, 300, 60);
         board->undo();
       },
       false},
      {"two long pen strokes, undone and redone",
       [&] {
         line(300, 200, 60), line(300, 300, 60);
         board->undo();
         board->redo();
       },
       true},
      {"two long pen strokes, then cleared",
       [&] {
         line(300, 200, 60), line(300, 300, 60);
         board->clearBoard();
       },
       false},
      {"no tool paints nothing",
       [&] {
         board->selectedDrawType();
         line(300, 200, 60), line(300, 300, 60);
       },
       false},
  };
  for (const Case& c : cases) {
    board->clearBoard();
    // A case may leave the eraser or no tool selected, so the pen is chosen again before each one.
    board->selectedDrawType(kPenTool);
    c.draw();
    EXPECT_EQ(board->isDrawn(), c.drawn) << c.what;
  }
}

TEST_F(BoardFixture, UndoAndRedoKeepTheStackingOrderOfPenAndEraser) {
  line(400, 300, 100);  // black
  board->selectedDrawType(kEraseTool);
  // The dabs run from x 450 to 460 with a 12 pixel brush, so x 455 lies under both strokes while x
  // 420 has the pen alone.
  line(450, 300, 10);  // white, over the black
  engine->render();
  EXPECT_EQ(screen(455, 300).r, 255) << "the eraser paints white over the pen";
  EXPECT_EQ(screen(420, 300).r, 0);

  board->undo();
  EXPECT_EQ(screen(455, 300).r, 0) << "the eraser stroke is taken back";
  board->undo();
  EXPECT_EQ(screen(455, 300).r, 200) << "the board shows again";
  board->undo();  // nothing left: does nothing
  EXPECT_EQ(board->pad().redoStack().size(), 2u);

  // The stroke undone last returns first: the pen, then the eraser on top of it. In the other
  // order the black would cover the white at x 455.
  board->redo();
  board->redo();
  board->redo();  // nothing left to redo
  EXPECT_EQ(screen(455, 300).r, 255) << "the eraser stroke is back above the pen";
  EXPECT_EQ(screen(420, 300).r, 0);
  ASSERT_EQ(undoStack().size(), 2u);
  EXPECT_EQ(undoStack()[0].drawType, kPenTool);
  EXPECT_EQ(undoStack()[1].drawType, kEraseTool);
  // An eraser stroke is kept as white paint, not as a removal of the pen's pixels, which is why
  // its place in the order matters.
  EXPECT_EQ(undoStack()[1].penData[0].color, (engine::Color{1, 1, 1, 1}));

  // A new stroke empties the redo stack; clear empties both, and undo after it does nothing.
  board->undo();
  line(300, 500, 5);
  EXPECT_TRUE(board->pad().redoStack().empty());
  board->clearBoard();
  board->undo();
  EXPECT_TRUE(undoStack().empty());
  EXPECT_TRUE(board->pad().redoStack().empty());
  EXPECT_EQ(screen(420, 300).r, 200);
}

TEST_F(BoardFixture, TheMaskClipsPaintAndLimitsWhereAStrokeCanBegin) {
  // Begun on the board, run beyond the mask's edge: painted into the layer, shown only inside.
  line(kMaskEdge - 40, 300, 80);
  ASSERT_EQ(undoStack().size(), 1u);
  // The stroke runs from x 806 to 886. Its 80 moves and the touch-down dab are all recorded,
  // including those past 846, so the mask limits what is shown and not what is stored.
  EXPECT_EQ(undoStack()[0].penData.size(), 81u);
  EXPECT_EQ(screen(static_cast<int>(kMaskEdge) - 20, 300).r, 0);
  const auto hidden = screen(static_cast<int>(kMaskEdge) + 20, 300);
  EXPECT_EQ(hidden.r, 255) << "outside the mask the screen's white shows, not the stroke";

  // A touch that begins on the black part reaches no surface.
  line(kMaskEdge + 30, 400, 20);
  EXPECT_EQ(undoStack().size(), 1u);
  EXPECT_EQ(engine->touch().focus(0), nullptr);
}

TEST_F(BoardFixture, TheSketchIsSavedAsAPngNamedByTheSecond) {
  line(300, 200, 60);
  auto name = board->getDrawingImage();
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "1700000000.png");
  const std::string file = (tmp.path() / "documents" / *name).string();
  ASSERT_TRUE(fs::exists(file));
  // The file holds the board alone, so its left and top, 190 and 32, come off the screen position.
  // Pixel (120, 168) is screen (310, 200), ten units into the stroke.
  auto px = testsupport::pixelAt(file, 300 - 190 + 10, 200 - 32);
  EXPECT_EQ(px.r, 0) << "the stroke";
  EXPECT_EQ(testsupport::pixelAt(file, 10, 10).r, 200) << "the board";
  // Column 700 is past 656, where the mask's black starts. The file keeps the hidden part
  // transparent instead of filling it with the screen's white.
  EXPECT_EQ(testsupport::pixelAt(file, 700, 10).a, 0) << "masked off";

  // The same second gives the same name; the later capture replaces the earlier.
  line(300, 400, 60);
  EXPECT_EQ(board->getDrawingImage(), name);
  EXPECT_EQ(testsupport::pixelAt(file, 300 - 190 + 10, 400 - 32).r, 0);

  // A folder in the file's place: the save fails and says so, no name is returned.
  fs::remove(file);
  // The inner folder makes the blocking one non-empty, so it can't simply be removed or replaced
  // by the new file.
  fs::create_directories(fs::path(file) / "x");
  EXPECT_FALSE(board->getDrawingImage());
}

// Pen and eraser act as a pair in which a tap counts only when it changes the selection; undo,
// redo, clear and history send even when nothing changes. An event is noted as its phase, a colon
// and its operation type.
TEST(DrawingToolbar, PenAndEraserSelectOneAnotherAndOtherButtonsAlwaysSend) {
  testsupport::TempDir tmp;
  engine::Files files({tmp.path()}, tmp.path() / "documents");
  engine::EngineOptions o;
  o.headless = true;
  engine::Engine e(o, files);
  app::Utility utility([&] { return e.runtime().now(); });
  app::Device device;
  app::Geometry geometry = app::Geometry::fromContent(1136, 640);
  app::WidgetContext ctx{.runtime = e.runtime(),
                         .touch = e.touch(),
                         .stage = e.stage(),
                         .fonts = e.fonts(),
                         .utility = utility,
                         .device = device,
                         .geometry = geometry};
  std::vector<std::string> sent;
  auto bar = app::DrawingToolbar::init(ctx, {.call_back = [&](const app::ToolbarEvent& ev) {
                                         sent.push_back(ev.phase + ":" + ev.operationType);
                                       }});
  bar->setPosition(148, 320);
  e.stage().insert(bar);
  auto tapButton = [&](const std::string& id) {
    auto c = bar->button(id)->picture()->contentBounds();
    e.touch().tap((c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2);
  };
  EXPECT_TRUE(bar->button(kPenTool)->tickShown());
  EXPECT_FALSE(bar->button(kEraseTool)->tickShown());
  tapButton(kPenTool);  // selected already: nothing
  tapButton(kEraseTool);
  EXPECT_FALSE(bar->button(kPenTool)->tickShown());
  EXPECT_TRUE(bar->button(kEraseTool)->tickShown());
  tapButton(kEraseTool);
  tapButton("undo");
  tapButton("undo");
  tapButton("redo");
  tapButton("clear");
  tapButton("history");
  tapButton(kPenTool);
  // Nine taps give seven entries: the first pen tap and the second eraser tap are missing, while
  // both undo taps are there. History has an empty operation type, so nothing follows its colon.
  EXPECT_EQ(sent, (std::vector<std::string>{"erase_btn:erase_tool", "undo_btn:undo_tool",
                                            "undo_btn:undo_tool", "redo_btn:redo_tool",
                                            "clear_btn:clear_tool", "history_btn:", "pen_btn:pen_tool"}));
  // A touch that began elsewhere and ends on a button presses it.
  auto c = bar->button("undo")->picture()->contentBounds();
  e.touch().inject(TouchEvent::Began, 400, 400);
  e.touch().inject(TouchEvent::Moved, (c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2);
  e.touch().inject(TouchEvent::Ended, (c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2);
  EXPECT_EQ(sent.back(), "undo_btn:undo_tool");
  EXPECT_EQ(sent.size(), 8u);
}
