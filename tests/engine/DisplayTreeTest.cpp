/*
 * Checks the geometry and ownership rules of the display tree, then the mapping from content to
 * screen. The tree tests build a root group, place objects in it and compare their bounds in
 * content coordinates, which pass through each parent's position, scale and rotation. Others cover
 * child order, removal, lines and text. The last two work on plain numbers: contentSizeFor() picks
 * the content area for a screen, and letterbox() fits such an area into a window.
 */
#include <gtest/gtest.h>

#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/files/Files.hpp"
#include "engine/render/Renderer.hpp"

using namespace engine;

// Takes a corner and a size, not two corners, and allows 0.01 for float rounding.
static void expectBounds(const Bounds& b, float x, float y, float w, float h) {
  EXPECT_NEAR(b.xMin, x, 0.01);
  EXPECT_NEAR(b.yMin, y, 0.01);
  EXPECT_NEAR(b.width(), w, 0.01);
  EXPECT_NEAR(b.height(), h, 0.01);
}

TEST(DisplayTree, AnchorsPlaceTheObjectAroundItsPosition) {
  auto root = std::make_shared<Group>();
  auto r = make<Rect>(root.get(), 100, 50);
  r->setPosition(200, 100);
  expectBounds(r->contentBounds(), 150, 75, 100, 50);  // centred by default
  r->setAnchor(0, 0);
  expectBounds(r->contentBounds(), 200, 100, 100, 50);
  r->setAnchor(1, 1);
  r->xScale = 2;
  // The bottom right corner is held at (200, 100), and the doubled width of 200 reaches back to x
  // 0.
  expectBounds(r->contentBounds(), 0, 50, 200, 50);
}

TEST(DisplayTree, GroupsTransformTheirChildrenAndCanAnchorOnThem) {
  auto root = std::make_shared<Group>();
  auto g = make<Group>(root.get());
  auto a = make<Rect>(g.get(), 20, 20);
  a->setAnchor(0, 0);
  a->setPosition(10, 10);
  auto b = make<Rect>(g.get(), 20, 20);
  b->setAnchor(0, 0);
  b->setPosition(50, 30);
  g->setPosition(100, 100);
  // The children cover 10..70 x 10..50 in the group, and the group adds 100 to each axis.
  expectBounds(g->contentBounds(), 110, 110, 60, 40);
  EXPECT_FLOAT_EQ(g->width(), 60);
  g->anchorChildren = true;  // (x, y) is now the centre of the children's bounds
  // Half of 60 x 40 is taken from (100, 100), giving (70, 80). The children's own offset of 10 no
  // longer counts.
  expectBounds(g->contentBounds(), 70, 80, 60, 40);
  g->setAnchor(0, 0);
  expectBounds(g->contentBounds(), 100, 100, 60, 40);
}

TEST(DisplayTree, LocalAndContentCoordinatesRoundTrip) {
  auto root = std::make_shared<Group>();
  auto g = make<Group>(root.get());
  g->setPosition(300, 200);
  g->rotation = 90;
  g->xScale = g->yScale = 2;
  auto r = make<Rect>(g.get(), 10, 10);
  r->setPosition(5, 0);
  Point c = r->localToContent(0, 0);  // r's origin
  // The origin (5, 0) is doubled to (10, 0), turned by 90 degrees to (0, 10) because y points
  // down, then moved by (300, 200).
  EXPECT_NEAR(c.x, 300, 1e-3);
  EXPECT_NEAR(c.y, 210, 1e-3);
  Point l = r->contentToLocal(c.x, c.y);
  EXPECT_NEAR(l.x, 0, 1e-3);
  EXPECT_NEAR(l.y, 0, 1e-3);
}

TEST(DisplayTree, OrderingInsertAtIndexFrontAndBack) {
  auto g = std::make_shared<Group>();
  auto a = make<Rect>(g.get());
  auto b = make<Rect>(g.get());
  auto c = std::make_shared<Rect>();
  g->insert(0, c);
  // Index 0 is the back, so the order is now c, a, b. After toFront() it is c, b, a, and after
  // toBack() a, c, b.
  EXPECT_EQ(g->indexOf(c.get()), 0);
  a->toFront();
  EXPECT_EQ(g->indexOf(a.get()), 2);
  a->toBack();
  EXPECT_EQ(g->indexOf(a.get()), 0);
  // Inserting into another group moves it.
  auto other = std::make_shared<Group>();
  other->insert(b);
  EXPECT_EQ(g->numChildren(), 2u);
  EXPECT_EQ(b->parent(), other.get());
}

TEST(DisplayTree, ARemovedObjectIsDetachedAndInert) {
  auto g = std::make_shared<Group>();
  auto inner = make<Group>(g.get());
  auto r = make<Rect>(inner.get(), 10, 10);
  r->addTouchListener([](const TouchEvent&) { return true; });
  inner->removeSelf();
  EXPECT_EQ(g->numChildren(), 0u);
  EXPECT_TRUE(inner->removed());
  // Removal goes down the whole subtree and drops the touch listeners. The shared pointers held
  // here keep the objects alive, so they can still be asked.
  EXPECT_TRUE(r->removed());
  EXPECT_FALSE(r->hasTouchListeners());
  inner->removeSelf();  // twice is harmless
  r->x = 5;             // so is moving it
  r->toFront();
  EXPECT_EQ(inner->parent(), nullptr);
}

TEST(DisplayTree, LinesGrowPointByPoint) {
  auto root = std::make_shared<Group>();
  auto l = make<Line>(root.get(), 10, 10, 30, 10);
  l->strokeWidth = 4;
  l->append(30, 50);
  EXPECT_EQ(l->points().size(), 3u);
  // The points span 10..30 x 10..50, and half the stroke width, 2, is added on every side.
  expectBounds(l->contentBounds(), 8, 8, 24, 44);
  // Local coordinates start at the first point, so the corner is at (20, 0) and the second stretch
  // runs down x 20. The other point is 15 away from it.
  EXPECT_TRUE(l->containsLocal(20, 1));
  EXPECT_FALSE(l->containsLocal(5, 30));
}

TEST(DisplayTree, TextMeasuresItsSizeAndWraps) {
  Files files{{}, {}};
  Fonts fonts{files};
  auto t = std::make_shared<Text>(fonts, "Hello", "", 40);
  float oneLine = t->width();
  EXPECT_GT(oneLine, 60);
  EXPECT_GT(t->height(), 30);
  t->setText("Hello Hello Hello Hello");
  EXPECT_GT(t->width(), oneLine * 3);
  float h1 = t->height();
  t->setWrapWidth(150);
  // Once a wrap width is set, it is reported as the width, however long the lines are.
  EXPECT_FLOAT_EQ(t->width(), 150);
  EXPECT_GT(t->height(), h1 * 2.5f);  // several lines now
}

struct ContentCase {
  int w, h;
  float cw, ch;
};

TEST(DisplayTree, ContentAreaFollowsTheScreensAspect) {
  // A screen narrower than 3:2 keeps the width at 960, so 4:3 gives a height of 720. A wider one
  // keeps the height at 640 and gains width. Only the aspect counts, so the two 4:3 screens give
  // the same area.
  for (auto c :
       {ContentCase{1024, 768, 960, 720}, ContentCase{2048, 1536, 960, 720}, ContentCase{960, 640, 960, 640},
        ContentCase{1920, 1080, 640.f * 16 / 9, 640}, ContentCase{1460, 720, 640.f * 1460 / 720, 640}}) {
    ContentSize s = contentSizeFor(c.w, c.h);
    EXPECT_NEAR(s.width, c.cw, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(s.height, c.ch, 0.01) << c.w << "x" << c.h;
  }
}

TEST(DisplayTree, LetterboxShowsTheWholeContentCentred) {
  // 4:3, 3:2 and 16:9 content in a 16:9 window.
  Viewport a = letterbox(960, 720, 1920, 1080);
  // The smaller of 1920 / 960 = 2 and 1080 / 720 = 1.5 is used, so that both sides fit. The
  // content is then 1440 wide, which leaves 240 on each side.
  EXPECT_FLOAT_EQ(a.scale, 1.5f);
  EXPECT_FLOAT_EQ(a.offsetX, 240);
  EXPECT_FLOAT_EQ(a.offsetY, 0);
  Viewport b = letterbox(960, 640, 1920, 1080);
  EXPECT_FLOAT_EQ(b.scale, 1080.0f / 640);
  EXPECT_NEAR(b.offsetX, (1920 - 960 * 1080.0f / 640) / 2, 1e-3);
  Viewport c = letterbox(640.f * 16 / 9, 640, 1920, 1080);
  EXPECT_NEAR(c.scale, 1.6875f, 1e-4);
  EXPECT_NEAR(c.offsetX, 0, 1e-3);
  // A window taller than the content: bars above and below.
  Viewport d = letterbox(960, 640, 960, 1000);
  EXPECT_FLOAT_EQ(d.scale, 1);
  // The width limits the scale to 1, and (1000 - 640) / 2 = 180.
  EXPECT_FLOAT_EQ(d.offsetY, 180);
}
