#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/Shapes.hpp"
#include "engine/input/Touch.hpp"
#include "engine/widgets/ScrollView.hpp"

using namespace engine;

namespace {

struct ScrollFixture : ::testing::Test {
  Runtime rt;
  Group stage;
  TouchInput touch{rt, stage};

  // A view of w x h with its top-left corner at (left, top) on the stage.
  ScrollViewPtr view(Group* parent, float left, float top, float w, float h) {
    auto sv = make<ScrollView>(parent, rt, touch, w, h);
    sv->setAnchor(0, 0);
    sv->setPosition(left, top);
    sv->momentum = false;
    return sv;
  }
  std::shared_ptr<Rect> block(ScrollView& sv, float x, float y, float w, float h) {
    auto r = make<Rect>(&sv.content(), w, h);
    r->setAnchor(0, 0);
    r->setPosition(x, y);
    return r;
  }
  // A finger that goes through the points, one frame apart.
  void drag(std::initializer_list<Point> pts, bool lift = true) {
    auto it = pts.begin();
    touch.inject(TouchEvent::Began, it->x, it->y);
    Point last = *it;
    for (++it; it != pts.end(); ++it) {
      rt.advance(33);
      touch.inject(TouchEvent::Moved, it->x, it->y);
      last = *it;
    }
    if (lift) touch.inject(TouchEvent::Ended, last.x, last.y);
  }
  static void expectAt(const ScrollView& sv, float x, float y) {
    EXPECT_FLOAT_EQ(sv.getContentPosition().x, x);
    EXPECT_FLOAT_EQ(sv.getContentPosition().y, y);
  }
};

// A press handler in the form of the level maps and lists: focus on began; past the threshold in
// either axis, release the focus and hand the touch to the view; on release while still pressed,
// select.
struct Pressable {
  int selected = 0;
  bool pressed = false;
  void attach(const std::shared_ptr<Rect>& item, ScrollView& sv, TouchInput& touch, float threshold) {
    std::weak_ptr<Rect> weak = item;
    item->addTouchListener([this, weak, &sv, &touch, threshold](const TouchEvent& e) {
      if (e.phase == TouchEvent::Began) {
        touch.setFocus(weak.lock(), e.id);
        pressed = true;
      } else if (pressed && e.phase == TouchEvent::Moved) {
        if (std::fabs(e.x - e.xStart) > threshold || std::fabs(e.y - e.yStart) > threshold) {
          pressed = false;
          touch.setFocus(nullptr, e.id);
          sv.takeFocus(e);
        }
      } else if (pressed) {
        pressed = false;
        touch.setFocus(nullptr, e.id);
        ++selected;
      }
      return true;
    });
  }
};

}  // namespace

TEST_F(ScrollFixture, ADragMovesTheContentAlongUnlockedAxesAndStopsAtTheEdges) {
  auto sv = view(&stage, 100, 100, 400, 300);
  block(*sv, 0, 0, 1000, 800);
  sv->verticalScroll = false;
  EXPECT_EQ(make<Rect>(sv.get(), 10, 10)->parent(), &sv->content());
  drag({{300, 200}, {250, 260}, {200, 250}});
  expectAt(*sv, -100, 0);  // the vertical part of the drag is ignored
  drag({{450, 200}, {-900, 200}});
  expectAt(*sv, -600, 0);  // the content's right edge meets the view's
  drag({{150, 200}, {900, 200}});
  expectAt(*sv, 0, 0);

  sv->verticalScroll = true;
  drag({{300, 350}, {300, -900}});
  expectAt(*sv, 0, -500);

  // A touch outside the view does nothing, even though the content reaches there.
  sv->setContentPosition(0, 0);
  drag({{600, 200}, {550, 200}});
  expectAt(*sv, 0, 0);
}

TEST_F(ScrollFixture, SetAndScrollToAreClampedToTheScrollSizeAndTimedScrollsArrive) {
  auto sv = view(&stage, 0, 0, 400, 300);
  block(*sv, 0, 0, 1000, 300);
  struct Case {
    float x, y, wantX, wantY;
  } cases[] = {{-250, 0, -250, 0}, {-978, 0, -600, 0}, {120, 0, 0, 0}, {-100, -40, -100, 0}};
  for (auto c : cases) {
    sv->setContentPosition(c.x, c.y);
    expectAt(*sv, c.wantX, c.wantY);
  }
  // An explicit scroll width replaces the content's own extent.
  sv->setScrollWidth(1690);
  sv->setContentPosition(-2000, std::nullopt);
  expectAt(*sv, -1290, 0);
  sv->setScrollWidth(100);  // smaller than the view: nothing to scroll
  sv->setContentPosition(-50, std::nullopt);
  expectAt(*sv, 0, 0);

  sv->setScrollWidth(2000);
  int arrived = 0;
  sv->scrollToPosition(-200, std::nullopt, 300, [&] {
    ++arrived;
    sv->scrollToPosition(0, std::nullopt, 300, [&] { ++arrived; });
  });
  rt.advance(150);
  EXPECT_LT(sv->getContentPosition().x, -50);
  EXPECT_GT(sv->getContentPosition().x, -200);
  rt.advance(200);
  EXPECT_EQ(arrived, 1);
  rt.advance(350);
  EXPECT_EQ(arrived, 2);
  expectAt(*sv, 0, 0);

  // A finger on the view stops a running scroll.
  sv->scrollToPosition(-500, std::nullopt, 300, [&] { ++arrived; });
  rt.advance(100);
  touch.inject(TouchEvent::Began, 200, 150);
  float held = sv->getContentPosition().x;
  rt.advance(400);
  EXPECT_EQ(arrived, 2);
  EXPECT_FLOAT_EQ(sv->getContentPosition().x, held);
  touch.inject(TouchEvent::Ended, 200, 150);

  // Zero time moves at once and still reports.
  sv->scrollToPosition(-300, std::nullopt, 0, [&] { ++arrived; });
  EXPECT_EQ(arrived, 3);
  expectAt(*sv, -300, 0);
}

TEST_F(ScrollFixture, AChildHandsItsTouchOverAfterATenUnitMoveAndTheViewScrollsFromThere) {
  auto sv = view(&stage, 0, 0, 600, 400);
  sv->verticalScroll = false;
  block(*sv, 0, 0, 2000, 400);
  auto item = block(*sv, 100, 100, 200, 200);
  Pressable press;
  press.attach(item, *sv, touch, 10);
  std::vector<std::string> seen;  // what the view's own listener sees (the menu's star trail)
  sv->addTouchListener([&](const TouchEvent& e) {
    seen.push_back(e.phaseName());
    return true;
  });

  drag({{200, 200}, {210, 200}, {200, 210}});  // exactly 10 units: still a press
  EXPECT_EQ(press.selected, 1);
  expectAt(*sv, 0, 0);
  EXPECT_TRUE(seen.empty());

  drag({{200, 200}, {195, 200}, {189, 200}, {139, 200}}, false);  // 11 units: handed over at 189
  EXPECT_TRUE(sv->dragging());
  expectAt(*sv, -50, 0);
  touch.inject(TouchEvent::Ended, 139, 200);
  EXPECT_EQ(press.selected, 1);
  EXPECT_FALSE(sv->dragging());
  EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "ended"}));

  // The view keeps following the handed-over touch outside its own area.
  drag({{200, 200}, {200, 215}, {900, 215}});
  expectAt(*sv, 0, 0);  // moved right: already at the start
  drag({{250, 200}, {250, 215}, {-300, 215}});
  expectAt(*sv, -550, 0);
  EXPECT_EQ(press.selected, 1);
}

TEST_F(ScrollFixture, AStripInsideAListScrollsSidewaysAndPassesUpAndDownMovesToTheList) {
  // The main menu's shape: a vertical list holding a horizontal strip of thumbnails, each of
  // which hands a drag to the list when it goes up or down and to the strip when it goes sideways.
  auto list = view(&stage, 0, 0, 960, 640);
  list->horizontalScroll = false;
  block(*list, 0, 0, 960, 2000);
  auto strip = view(&list->content(), 260, 100, 700, 210);
  strip->verticalScroll = false;
  block(*strip, 0, 0, 1500, 210)->alpha = 0.01f;
  auto thumb = block(*strip, 122, 5, 388, 188);
  int started = 0;
  bool focused = false;
  thumb->addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchEvent::Began) {
      touch.setFocus(thumb, e.id);
      focused = true;
    } else if (focused && e.phase == TouchEvent::Moved) {
      if (std::fabs(e.y - e.yStart) > 10) {
        focused = false;
        touch.setFocus(nullptr, e.id);
        list->takeFocus(e);
      } else if (std::fabs(e.x - e.xStart) > 10) {
        touch.setFocus(nullptr, e.id);
        strip->takeFocus(e);
      }
    } else if (focused) {
      focused = false;
      touch.setFocus(nullptr, e.id);
      ++started;
    }
    return true;
  });

  struct Case {
    const char* what;
    Point second, third;
    Point list, strip;
    int started;
  } cases[] = {
      {"a press that travels 10 units starts the activity", {500, 210}, {490, 190}, {0, 0}, {0, 0}, 1},
      {"11 units up scrolls the list", {500, 189}, {500, 139}, {0, -50}, {0, 0}, 0},
      {"11 units sideways scrolls the strip", {489, 205}, {439, 205}, {0, 0}, {-50, 0}, 0},
      {"the vertical test comes first", {480, 189}, {480, 139}, {0, -50}, {0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list->setContentPosition(0, 0);
    strip->setContentPosition(0, 0);
    started = 0;
    drag({{500, 200}, c.second, c.third});
    expectAt(*list, c.list.x, c.list.y);
    expectAt(*strip, c.strip.x, c.strip.y);
    EXPECT_EQ(started, c.started);
  }

  // On the strip's empty part (no thumbnail), an upward drag passes from the strip to the list.
  list->setContentPosition(0, 0);
  strip->setContentPosition(0, 0);
  drag({{900, 200}, {902, 189}, {902, 139}});
  expectAt(*list, 0, -50);
  expectAt(*strip, 0, 0);
}

TEST_F(ScrollFixture, AFlickGlidesOnAfterTheFingerLiftsAndStopsAtTheEdge) {
  auto sv = view(&stage, 0, 0, 400, 300);
  sv->verticalScroll = false;
  block(*sv, 0, 0, 3000, 300);
  drag({{300, 100}, {250, 100}, {200, 100}});
  expectAt(*sv, -100, 0);
  sv->momentum = true;
  drag({{300, 100}, {250, 100}, {200, 100}});
  rt.advance(100);
  float after = sv->getContentPosition().x;
  EXPECT_LT(after, -200);
  rt.advance(5000);
  EXPECT_LT(sv->getContentPosition().x, after);
  EXPECT_EQ(rt.frameListenerCount(), 0u);  // the glide ended

  // A finger that rests before lifting throws nothing.
  sv->setContentPosition(-1000, std::nullopt);
  drag({{300, 100}, {200, 100}}, false);
  rt.advance(300);
  touch.inject(TouchEvent::Ended, 200, 100);
  rt.advance(500);
  expectAt(*sv, -1100, 0);

  // Hard flicks run into the edge and stop there; removing a gliding view is harmless.
  drag({{350, 100}, {50, 100}, {-250, 100}});
  rt.advance(3000);
  expectAt(*sv, -2600, 0);
  drag({{50, 100}, {350, 100}});
  sv->removeSelf();
  rt.advance(1000);
  EXPECT_EQ(rt.frameListenerCount(), 0u);
}
