/*
 * Checks that the engine draws only when something visible has changed, and that the runtime can
 * tell when it next needs to run. Changes are made on the display tree and renderIfChanged() is
 * called after them; its result says whether a frame was drawn. Most checks need a still screen to
 * start from, which settle() provides. The last test draws nothing and follows nextWorkAt()
 * through timers, frame listeners, transitions and posted work.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Mask.hpp"
#include "engine/display/PaintLayer.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/files/Files.hpp"
#include "engine/widgets/ScrollView.hpp"

using namespace engine;

namespace {
EngineOptions smallScreen() {
  EngineOptions o;
  o.headless = true;
  o.width = 568;
  o.height = 320;
  return o;
}

struct Changes : ::testing::Test {
  Files files{{}, {}};
  Engine e{smallScreen(), files};
  // Draws whatever is pending, so that the next check starts from a still screen.
  void settle() {
    e.renderIfChanged();
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_FALSE(e.renderIfChanged()) << "a frame drawn from a still tree";
  }
};
}  // namespace

TEST_F(Changes, EveryKindOfChangeAsksForOneFrameAndASameValueNone) {
  auto group = make<Group>(&e.stage());
  auto rect = make<Rect>(group.get(), 40, 40);
  auto text = make<Text>(group.get(), e.fonts(), "one", "", 20);
  auto image = make<Image>(group.get(), "assets/a.png", 30, 30);
  auto line = make<Line>(group.get(), 0, 0, 10, 10);
  auto layer = make<PaintLayer>(group.get(), files, e.fonts(), 50, 50, 1);
  settle();

  // The cases run in order on the same objects, so each starts from what the earlier ones left. A
  // new case must store a value that differs from the current one, and must not use the text after
  // it has been removed.
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"position", [&] { rect->x = 12; }},
      {"scale", [&] { rect->xScale = 2; }},
      {"rotation", [&] { rect->rotation += 10; }},
      {"alpha", [&] { group->alpha = 0.5f; }},
      {"visibility", [&] { rect->isVisible = false; }},
      {"anchor", [&] { rect->anchorX = 0; }},
      {"size", [&] { rect->setSize(50, 60); }},
      {"fill",
       [&] {
         rect->setFillColor({1, 0, 0, 1});
       }},
      {"stroke width", [&] { rect->paint.strokeWidth = 3; }},
      {"corner", [&] { rect->cornerRadius = 4; }},
      {"text", [&] { text->setText("two"); }},
      {"font size", [&] { text->setFontSize(30); }},
      {"text colour",
       [&] {
         text->setFillColor({0, 0, 1, 1});
       }},
      {"picture", [&] { image->setName("assets/b.png"); }},
      {"tint",
       [&] {
         image->setFillColor({0.5f, 0.5f, 0.5f, 1});
       }},
      {"line point", [&] { line->append(20, 0); }},
      {"paint", [&] { layer->paint(std::make_shared<Rect>(10, 10)); }},
      {"mask", [&] { image->setMask(std::make_shared<Mask>(files, "assets/mask.png")); }},
      {"new child", [&] { make<Rect>(group.get(), 5, 5); }},
      {"child removed", [&] { text->removeSelf(); }},
      {"order", [&] { rect->toFront(); }},
      {"background",
       [&] {
         e.background = Color{0, 0, 0, 1};
       }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_TRUE(e.renderIfChanged()) << c.what;
    // The second call shows that one frame was enough and that drawing marks nothing as changed.
    EXPECT_FALSE(e.renderIfChanged()) << c.what;
  }

  // Storing what is already there is no change.
  rect->x = 12;
  rect->setFillColor({1, 0, 0, 1});
  image->setName("assets/b.png");
  EXPECT_FALSE(e.renderIfChanged());
}

TEST_F(Changes, TransitionsAndScrollingDrawWhileTheyRunAndThenStop) {
  auto rect = make<Rect>(&e.stage(), 40, 40);
  settle();
  TransitionParams slide;
  slide.x = 300;
  slide.time = 200;
  e.runtime().to(rect, slide);
  int drawn = 0;
  // Twelve steps of 33 ms make 396 ms, well past the end of the slide. Six of them, up to 198 ms,
  // fall inside its 200 ms, hence at least six frames.
  for (int i = 0; i < 12; ++i) {
    e.runtime().advance(33);
    drawn += e.renderIfChanged();
  }
  EXPECT_GE(drawn, 6);  // every frame of the 200 ms
  EXPECT_FLOAT_EQ(rect->x, 300);
  e.runtime().advance(500);
  settle();

  auto view = make<ScrollView>(&e.stage(), e, 200, 100);
  // Twice as wide as the view, so there is something to scroll.
  make<Rect>(view.get(), 400, 50)->setAnchor(0, 0);
  settle();
  // With a time of 0 the move is immediate and needs a single frame.
  view->scrollToPosition(-100, std::nullopt, 0);
  EXPECT_TRUE(e.renderIfChanged());
  e.runtime().advance(100);
  settle();
}

TEST_F(Changes, TheRuntimeSaysWhenItNextHasWork) {
  Runtime& rt = e.runtime();
  // Lets any work left from the start run out, so that the runtime is idle.
  rt.advance(1000);
  EXPECT_EQ(rt.nextWorkAt(), std::nullopt);  // nothing until an outside event

  auto timer = rt.performWithDelay(2500, [] {});
  EXPECT_EQ(rt.nextWorkAt(), rt.now() + 2500);
  timer->pause();
  EXPECT_EQ(rt.nextWorkAt(), std::nullopt);
  timer->resume();

  // Anything that runs every frame keeps the loop to the frame rate.
  auto id = rt.addFrameListener([](Ms) {});
  EXPECT_LE(*rt.nextWorkAt(), rt.now() + 34);
  rt.removeFrameListener(id);
  // No time has passed since the timer was made, so it is still due after the full 2500 ms.
  EXPECT_EQ(rt.nextWorkAt(), rt.now() + 2500);

  auto rect = make<Rect>(&e.stage(), 10, 10);
  TransitionParams later;
  later.x = 100;
  later.delay = 1000;
  auto move = rt.to(rect, later);
  // A transition that is still waiting out its delay already holds the loop to the frame rate,
  // although it will not move anything for 1000 ms.
  EXPECT_LE(*rt.nextWorkAt(), rt.now() + 34);
  move->cancel();
  EXPECT_EQ(rt.nextWorkAt(), rt.now() + 2500);

  // Work posted from another thread wakes the loop and is due at once.
  int woken = 0;
  rt.onPost = [&] { ++woken; };
  rt.post([] {});
  EXPECT_EQ(woken, 1);
  EXPECT_LE(*rt.nextWorkAt(), rt.now() + 34);
  // The hook refers to the local woken, and the runtime outlives this test body, so it is cleared
  // here.
  rt.onPost = nullptr;
  rt.advance(40);
  // The posted work is done and only the timer is left: 2500 - 40 = 2460.
  EXPECT_EQ(rt.nextWorkAt(), rt.now() + 2460);
}
