/*
 * Checks that a Container clips its children to its rectangle, both in what is drawn and in what
 * can be touched. Drawing is tested by saving a screenshot, reading single pixels at content
 * points and joining their colour letters into a string. The red child is always larger than the
 * container, so a point that is not red was clipped and not merely left uncovered. Each screenshot
 * overwrites the last, so it must be taken again after a change.
 */
#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/widgets/Container.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

struct ContainerFixture : ::testing::Test {
  static EngineOptions options() {
    EngineOptions o;
    o.headless = true;
    o.width = 480;
    o.height = 320;  // content 960 x 640, half a pixel per unit
    return o;
  }
  Files files{{}, {}};
  Engine e{options(), files};
  testsupport::TempDir tmp;
  std::filesystem::path dir = tmp.path();
  std::string shot = (dir / "shot.png").string();

  // The colour class of the pixel under a content point: 'r'ed, 'b'lue or 'w'hite.
  char at(float cx, float cy) {
    // The screenshot has half as many pixels as content units, so content (300, 200) is read at
    // pixel (150, 100). A blended colour gives '?' and fails the comparison.
    auto p = testsupport::pixelAt(shot, int(cx / 2), int(cy / 2));
    if (p.r > 200 && p.g < 80 && p.b < 80) return 'r';
    if (p.b > 200 && p.r < 80 && p.g < 80) return 'b';
    if (p.r > 200 && p.g > 200 && p.b > 200) return 'w';
    return '?';
  }
};

}  // namespace

TEST_F(ContainerFixture, ChildrenAreDrawnOnlyInsideTheRectangleWhichCanGrowAtRunTime) {
  auto box = make<Container>(&e.stage(), 200, 100);
  box->setPosition(300, 200);                  // centre anchor: the rectangle spans 200..400 x 150..250
  auto big = make<Rect>(box.get(), 400, 400);  // at the container's origin, its centre
  big->setFillColor({1, 0, 0, 1});

  ASSERT_TRUE(e.screenshot(shot));
  std::string row;
  // Three points inside, then one each beyond the left, right, top and bottom edges. The child
  // spans 100..500 x 0..400, so it lies under all seven.
  for (Point p : {Point{300, 200}, Point{210, 160}, Point{390, 240}, Point{190, 200}, Point{410, 200},
                  Point{300, 140}, Point{300, 260}})
    row += at(p.x, p.y);
  EXPECT_EQ(row, "rrrwwww");

  // Resized by a transition, as the tracing board grows for a free-hand trace.
  TransitionParams grow;
  grow.width = 300;
  grow.height = 300;
  grow.time = 100;
  e.runtime().to(box, grow);
  e.runtime().advance(150);
  EXPECT_FLOAT_EQ(box->width(), 300);
  ASSERT_TRUE(e.screenshot(shot));
  row.clear();
  // The grown rectangle spans 150..450 x 50..350, so the first two points have come inside and the
  // last two are still out.
  for (Point p : {Point{410, 200}, Point{300, 60}, Point{460, 200}, Point{300, 360}}) row += at(p.x, p.y);
  EXPECT_EQ(row, "rrww");
  // The bounds are those of the container, not of the 400 wide child.
  EXPECT_FLOAT_EQ(box->contentBounds().width(), 300);

  // A top-left anchor puts the rectangle to the right of and below the origin.
  box->setSize(200, 100);
  box->setAnchor(0, 0);
  ASSERT_TRUE(e.screenshot(shot));
  row.clear();
  // The rectangle now spans 300..500 x 200..300. The child stays centred on the origin and still
  // covers all four points.
  for (Point p : {Point{310, 210}, Point{490, 290}, Point{290, 210}, Point{310, 190}}) row += at(p.x, p.y);
  EXPECT_EQ(row, "rrww");
}

TEST_F(ContainerFixture, NestedContainersClipToTheirOverlapAndTouchesOutsideTheRectangleMissTheChildren) {
  auto under = make<Rect>(&e.stage(), 960, 640);
  under->setAnchor(0, 0);
  under->setFillColor({0, 0, 1, 1});
  int underHits = 0, childHits = 0;
  under->addTouchListener([&](const TouchEvent& ev) {
    // A tap also sends other phases. Adding the comparison as 0 or 1 counts each tap once.
    underHits += ev.phase == TouchEvent::Began;
    return true;
  });
  auto outer = make<Container>(&e.stage(), 200, 200);
  outer->setPosition(300, 300);  // 200..400 x 200..400
  auto inner = make<Container>(outer.get(), 200, 200);
  inner->setPosition(100, 100);  // 300..500 x 300..500 on the stage: overlap 300..400 x 300..400
  auto child = make<Rect>(inner.get(), 600, 600);
  child->setFillColor({1, 0, 0, 1});
  child->addTouchListener([&](const TouchEvent& ev) {
    childHits += ev.phase == TouchEvent::Began;
    return true;
  });

  ASSERT_TRUE(e.screenshot(shot));
  std::string row;
  // The first point is in both rectangles, the second only in the outer, the last two only in the
  // inner.
  for (Point p : {Point{350, 350}, Point{250, 350}, Point{450, 350}, Point{350, 450}}) row += at(p.x, p.y);
  EXPECT_EQ(row, "rbbb");

  struct Case {
    Point p;
    // The hits expected from one tap. The child's listener returns true, so a tap it gets does not
    // go on to the rectangle beneath.
    int child, under;
  } cases[] = {{{350, 350}, 1, 0}, {{250, 250}, 0, 1}, {{450, 450}, 0, 1}, {{100, 100}, 0, 1}};
  for (auto c : cases) {
    childHits = underHits = 0;
    e.touch().tap(c.p.x, c.p.y);
    EXPECT_EQ(childHits, c.child) << c.p.x << "," << c.p.y;
    EXPECT_EQ(underHits, c.under) << c.p.x << "," << c.p.y;
  }
}
