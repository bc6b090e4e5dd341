// The colouring screen's pickers and toolbar on their own: a touch that ends over a swatch or a
// marker chooses it wherever it began, a chosen swatch sends "updatedBrush" again, the markers
// rise and take the colour, and pen, fill and eraser are one choice of three.

#include <gtest/gtest.h>

#include "app/sceneWidgets/DrawingGame/Pickers.hpp"
#include "app/sceneWidgets/SketchSurface.hpp"
#include "support/WidgetBench.hpp"

using app::BrushSelection;
using app::ColoursSelection;
using engine::TouchEvent;
namespace DrawingGame = app::DrawingGame;

namespace {

// Touches are aimed at the midpoint of a picture's bounds, so no swatch or button coordinates are
// written into the tests: x from 10 to 30 gives 20.
engine::Point middle(const engine::Bounds& b) {
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// Both pickers stand on one stage, so a single touch stream reaches swatches and markers alike.
// GoogleTest builds a new fixture for each test, which is why sent starts empty and the choices
// start afresh. bench is declared first because the pickers are made from its ctx.
struct Pickers : ::testing::Test {
  testsupport::WidgetBench bench;
  std::vector<app::ColourEvent> sent;
  std::shared_ptr<ColoursSelection> colours;
  std::shared_ptr<BrushSelection> brushes;
  void SetUp() override {
    // The callback appends to the fixture's sent, so a test can count events as well as read them.
    // The brushes are not joined to the colours here; a test passes a colour on itself.
    colours = ColoursSelection::init(bench.ctx,
                                     {.call_back = [this](const app::ColourEvent& e) { sent.push_back(e); }});
    colours->setPosition(800, 300);
    bench.stage.insert(colours);
    brushes = BrushSelection::init(bench.ctx);
    brushes->setPosition(802, 283);
    bench.stage.insert(brushes);
  }
  // Searches the direct children of both pickers and reads the bounds at the time of the call, so
  // a marker that has risen is found where it now stands. An unknown id fails the test without
  // stopping it, and the touch then goes to 0, 0.
  engine::Point centre(const std::string& id) {
    for (auto* g : {static_cast<engine::Group*>(colours.get()), static_cast<engine::Group*>(brushes.get())})
      for (const auto& c : g->children())
        if (c->id == id) return middle(c->contentBounds());
    ADD_FAILURE() << "no " << id;
    return {0, 0};
  }
  // A single move jumps from start to end, so no swatch or marker between the two points is
  // touched on the way.
  void touchPath(engine::Point from, engine::Point to) {
    bench.touch.inject(TouchEvent::Began, from.x, from.y);
    bench.touch.inject(TouchEvent::Moved, to.x, to.y);
    bench.touch.inject(TouchEvent::Ended, to.x, to.y);
  }
};

}  // namespace

TEST_F(Pickers, ATouchThatEndsOverASwatchOrMarkerChoosesItWhereverItBegan) {
  const engine::Point nowhere{100, 100};
  EXPECT_EQ(colours->selectedIndex(), 1);
  EXPECT_TRUE(colours->tickShown(1));
  EXPECT_TRUE(sent.empty()) << "nothing is sent at start";
  // The rows run in order on the same pickers, so each expects what earlier rows left behind:
  // colour 4 is chosen in the third row and stays through the marker rows, and marker 2 survives
  // the last touch, which ends on nothing.
  struct Case {
    const char* what;
    std::string from, to;  // ids; "" is an empty spot
    int colour, brush;     // the choices afterwards
  } cases[] = {
      {"begun and ended on blue", "swatch_blue", "swatch_blue", 5, 1},
      {"begun on nothing, ended on green", "", "swatch_green", 3, 1},
      {"begun on green, ended on pink", "swatch_green", "swatch_pink", 4, 1},
      {"begun on pink, ended on nothing", "swatch_pink", "", 4, 1},
      {"begun on nothing, ended on the 32 marker", "", "marker_32", 4, 3},
      {"begun on a swatch, ended on the 16 marker", "swatch_red", "marker_16", 4, 2},
      {"begun on the 8 marker, ended on nothing", "marker_8", "", 4, 2},
  };
  for (const Case& c : cases) {
    touchPath(c.from.empty() ? nowhere : centre(c.from), c.to.empty() ? nowhere : centre(c.to));
    EXPECT_EQ(colours->selectedIndex(), c.colour) << c.what;
    EXPECT_EQ(brushes->selectedIndex(), c.brush) << c.what;
    // Checking all eight ticks shows that the swatch chosen before has lost its own.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(colours->tickShown(i), i == c.colour) << c.what << " tick " << i;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(brushes->markerRise(i), i == c.brush ? -20 : 0) << c.what;
  }
  EXPECT_FLOAT_EQ(brushes->getSelectedBrush(), 16);
}

TEST_F(Pickers, TheChosenSwatchSendsItsColourAgainAndTheMarkersTakeIt) {
  const engine::Point blue = centre("swatch_blue");
  touchPath(blue, blue);
  touchPath(blue, blue);
  // A wrong count must end the test here, since sent.back() below needs at least one event.
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& e : sent) {
    EXPECT_EQ(e.phase, "updatedBrush");
    EXPECT_FLOAT_EQ(e.color.b, 0.93f);
  }
  EXPECT_FLOAT_EQ(colours->getSelectedColor().g, 0.19f);
  // At start the markers are red; the screen passes each colour on.
  EXPECT_FLOAT_EQ(brushes->markerTint(2).r, 1);
  EXPECT_FLOAT_EQ(brushes->markerTint(2).g, 0);
  brushes->updateBrushColour(sent.back().color);
  for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(brushes->markerTint(i).b, 0.93f);
  brushes->updateBrushColour(std::nullopt);
  EXPECT_FLOAT_EQ(brushes->markerTint(1).r, 1);
  // With nothing chosen the sources fall back to red and 8.
  colours->setNewSelectedColor(0);
  brushes->setNewSelectedBrush(0);
  EXPECT_FLOAT_EQ(colours->getSelectedColor().r, 1);
  EXPECT_FLOAT_EQ(colours->getSelectedColor().b, 0);
  EXPECT_FLOAT_EQ(brushes->getSelectedBrush(), 8);
}

TEST(ColouringToolbar, PenFillAndEraserAreOneChoiceOfThree) {
  testsupport::WidgetBench bench;
  std::vector<app::ToolbarEvent> sent;
  auto bar = DrawingGame::DrawingToolbar::init(
      bench.ctx, {.call_back = [&](const app::ToolbarEvent& e) { sent.push_back(e); }});
  bar->setPosition(133, 320);
  bench.stage.insert(bar);
  auto press = [&](const std::string& id) {
    engine::Point p = middle(bar->button(id)->picture()->contentBounds());
    bench.touch.inject(TouchEvent::Began, p.x, p.y);
    bench.touch.inject(TouchEvent::Ended, p.x, p.y);
  };
  // One bar goes through all the rows: undo, redo and save send their event yet leave erase_tool
  // selected, and undo sends again on a second press, unlike a tool that is already selected.
  struct Case {
    const char* press;
    const char* phase;  // "" when nothing is sent
    const char* operationType;
    const char* selected;  // the one tool selected afterwards
  } cases[] = {
      {"pen_tool", "", "", "pen_tool"},  // already selected: nothing
      {"fill_tool", "fill_btn", "fill_tool", "fill_tool"},
      {"fill_tool", "", "", "fill_tool"},
      {"erase_tool", "erase_btn", "erase_tool", "erase_tool"},
      {"undo", "undo_btn", "undo_tool", "erase_tool"},
      {"undo", "undo_btn", "undo_tool", "erase_tool"},
      {"redo", "redo_btn", "redo_tool", "erase_tool"},
      {"save", "save_btn", "save_tool", "erase_tool"},
      {"pen_tool", "pen_btn", "pen_tool", "pen_tool"},
  };
  for (const Case& c : cases) {
    sent.clear();
    press(c.press);
    // An empty phase begins with its terminating zero, so this is false for the rows that send
    // nothing.
    if (*c.phase) {
      ASSERT_EQ(sent.size(), 1u) << c.press;
      EXPECT_EQ(sent[0].phase, c.phase);
      EXPECT_EQ(sent[0].operationType, c.operationType);
    } else {
      EXPECT_TRUE(sent.empty()) << c.press << " again sends nothing";
    }
    for (const char* tool : {app::kPenTool, app::kFillTool, app::kEraseTool}) {
      const bool on = std::string(tool) == c.selected;
      EXPECT_EQ(bar->button(tool)->selected(), on) << "after " << c.press << ": " << tool;
      EXPECT_EQ(bar->button(tool)->tickShown(), on) << "after " << c.press << ": " << tool;
    }
  }
  for (const char* other : {"undo", "redo", "save"}) EXPECT_FALSE(bar->button(other)->tickShown());
}
