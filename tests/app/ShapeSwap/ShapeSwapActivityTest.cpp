// Shape swap in the real app on the virtual clock: the visit played from the menu thumbnail by
// dragging each big shape onto its window by id, at 1, 3 and 5 levels, and at 7, where the visit
// ends at the menu after the fifth report; the windows and the board over many seeds with refills
// in queue order; the 1850 ms gate; the drop window of 50; a shape on another shape's window
// flying back; and a stop at any moment leaving nothing to fire, sound or report; and the script
// through the built binary.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/Shapes/ShapeSwapActivity.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/ShapeSwap/ShapeSwapController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/input/Touch.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"
#include "support/RunCommand.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using app::ShapeSwapController;

namespace {

constexpr const char* kScene = "scene.Shapes.ShapeSwapActivity";

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5) : ActivityFixture("shapes_game", {"shape_swap_game"}, levels) {}
  ShapeSwapController* open() {
    auto* s = openScene<app::ShapeSwapActivity>("shape_swap_game", kScene);
    return s ? s->shapeSwap() : nullptr;
  }
  // Drags the shape so that its picture centre lands at (dx, dy) from the window's.
  void dropAt(app::ShapesAnswer& s, app::ShapesQuestion& w, float dx, float dy) {
    engine::Point from = app::DragToTarget::pictureCentre(*s.picture());
    engine::Point to = app::DragToTarget::pictureCentre(*w.picture());
    touch(engine::TouchEvent::Began, from.x, from.y);
    h.advance(40);
    touch(engine::TouchEvent::Moved, to.x + dx, to.y + dy);
    h.advance(40);
    touch(engine::TouchEvent::Ended, to.x + dx, to.y + dy);
  }
};

app::ShapesQuestion* windowOf(ShapeSwapController* c, int index) {
  for (auto& w : c->windows())
    if (w->index() == index) return w.get();
  return nullptr;
}

}  // namespace

TEST(ShapeSwap, TheVisitPlaysOneShapeALevelAndEndsAtTheMenuAfterTheFifthWhateverTheLevels) {
  for (int levels : {1, 3, 5, 7}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Fixture f(levels);
    ShapeSwapController* c = f.open();
    ASSERT_NE(c, nullptr);
    const int shapes = std::min(levels, 5);
    for (int k = 1; k <= shapes; ++k) {
      ASSERT_TRUE(f.until([&] { return c->touchOpen(); })) << "shape " << k;
      ASSERT_EQ(f.runPrinting("dragid shape_(\\w+) window_$1 300"), "");
      ASSERT_TRUE(f.until([&] { return c->roundsReported() == k; }, 8000));
    }
    if (levels >= 5) {
      EXPECT_EQ(c->placed(), 5);
      EXPECT_FLOAT_EQ(c->busLayer()->x, f.h.s().geometry._W + 400);
    }
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu"));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
    EXPECT_EQ(f.plays("assets/sounds/instructions/match_the_exact_shape.mp3"), 1u);
    // Past the fifth shape no level is played, however many the catalogue has.
    EXPECT_EQ(f.h.s().GAMESLIST->getGameById("shape_swap_game")->getCurrentLevel(), std::min(levels, 6));
  }
}

TEST(ShapeSwap, FiveDistinctWindowsTheBoardOffersThreeOfThemAndRefillsComeInQueueOrder) {
  Fixture f(1);
  const app::WidgetContext& ctx = *f.h.s().widgets;
  int sameOrder = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    f.h.s().utility->seed(seed);
    auto c = ShapeSwapController::init(ctx, {});
    ASSERT_EQ(c->windows().size(), 5u);
    std::set<int> windows, board;
    std::vector<int> wOrder, sOrder;
    for (auto& w : c->windows()) windows.insert(w->index()), wOrder.push_back(w->index());
    for (auto& s : c->shapes()) {
      sOrder.push_back(s->cAnsImgindex());
      if (s->index > 0) board.insert(s->cAnsImgindex());
    }
    EXPECT_EQ(windows.size(), 5u) << "seed " << seed;
    EXPECT_EQ(board.size(), 3u);
    for (int b : board) EXPECT_EQ(windows.count(b), 1u);
    // The queue is the building order's last two.
    ASSERT_EQ(c->queue().size(), 2u);
    EXPECT_EQ(c->queue()[0], c->shapes()[3]);
    EXPECT_EQ(c->queue()[1], c->shapes()[4]);
    sameOrder += wOrder == sOrder;
    c->stop();
  }
  EXPECT_LT(sameOrder, 20);  // the board's order is drawn apart from the windows'
}

TEST(ShapeSwap, TheGateOpens1850msAfterTheLastSlideAndAShapeIsTakenStrictlyWithin50) {
  struct Case {
    float dx, dy;
    bool taken;
  };
  const Case cases[] = {{49, 49, true}, {-49, 0, true}, {50, 0, false}, {0, -50, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "at " << k.dx << ", " << k.dy);
    Fixture f(5);
    ShapeSwapController* c = f.open();
    ASSERT_NE(c, nullptr);
    const std::string howTo = "assets/sounds/instructions/match_the_exact_shape.mp3";
    ASSERT_TRUE(f.until([&] { return f.plays(howTo) == 1; }));
    f.h.advance(1800);
    EXPECT_FALSE(c->touchOpen());
    f.h.advance(80);
    ASSERT_TRUE(c->touchOpen());
    std::shared_ptr<app::ShapesAnswer> s = c->shapes().front();
    app::ShapesQuestion* w = windowOf(c, s->cAnsImgindex());
    ASSERT_NE(w, nullptr);
    const float x0 = s->x;
    f.dropAt(*s, *w, k.dx, k.dy);
    EXPECT_FALSE(c->touchOpen());
    EXPECT_EQ(f.plays("assets/sounds/effect/wrong.mp3"), k.taken ? 0u : 1u);
    if (k.taken) {
      // Placed: the first waiting shape takes its place; the gate waits for the next level.
      EXPECT_TRUE(s->removed());
      EXPECT_EQ(c->queue().size(), 1u);
      ASSERT_TRUE(f.until([&] { return c->roundsReported() == 1; }, 3000));
      EXPECT_TRUE(f.until([&] { return c->touchOpen(); }, 1000));
    } else {
      f.h.advance(240);
      EXPECT_FLOAT_EQ(s->x, x0);
      EXPECT_TRUE(c->touchOpen());
    }
  }
}

TEST(ShapeSwap, AShapeOnAnotherShapesWindowFliesBack) {
  Fixture f(5);
  ShapeSwapController* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(f.until([&] { return c->touchOpen(); }));
  std::shared_ptr<app::ShapesAnswer> s = c->shapes().front();
  app::ShapesQuestion* other = nullptr;
  for (auto& w : c->windows())
    if (w->index() != s->cAnsImgindex()) other = w.get();
  ASSERT_NE(other, nullptr);
  const float x0 = s->x, y0 = s->y;
  f.dropAt(*s, *other, 0, 0);
  EXPECT_EQ(f.plays("assets/sounds/effect/wrong.mp3"), 1u);
  f.h.advance(240);
  EXPECT_FLOAT_EQ(s->x, x0);
  EXPECT_FLOAT_EQ(s->y, y0);
  EXPECT_FALSE(s->removed());
  EXPECT_EQ(c->placed(), 0);
}

TEST(ShapeSwap, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  // Moments: the intro, the drive-in, the pops, the board's drop, the slides, the instruction's
  // wait, play, a right drop's fade, squash and report, and the finale's board and bus.
  struct Moment {
    int placed;
    engine::Ms after;
  };
  const Moment moments[] = {{0, 0},    {0, 1500}, {0, 3300},  {0, 4900}, {0, 5300},
                            {0, 6200}, {0, 8000}, {0, 10000}, {1, 300},  {1, 700},
                            {1, 760},  {5, 0},    {5, 500},   {5, 2500}, {5, 3900}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << "placed " << m.placed << ", then " << m.after << " ms");
    Fixture f(7);
    ShapeSwapController* c = f.open();
    ASSERT_NE(c, nullptr);
    for (int k = 1; k <= m.placed; ++k) {
      ASSERT_TRUE(f.until([&] { return c->touchOpen(); }));
      ASSERT_EQ(f.runPrinting("dragid shape_(\\w+) window_$1 60"), "");
      if (k < m.placed) {
        ASSERT_TRUE(f.until([&] { return c->roundsReported() == k; }, 8000));
      }
    }
    f.h.advance(m.after);
    f.stopAndExpectSilence(*c);
  }
}

TEST(ShapeSwapScript, TheVisitPlayedByIdFromTheThumbnailBackToTheMenu) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "shape_swap_rounds.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Shapes.ShapeSwapActivity\n"
            "scene: scene.MainScrollMenu\n");
}
