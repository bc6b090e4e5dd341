// The drag pieces in the running app: the drop windows of both kinds, the ball that is not the
// answer, a cancelled touch, a piece grabbed off-centre, touches passing a placed piece, one
// handler however often it is attached, the sounds in each kind's order, and a bare piece.

#include <gtest/gtest.h>

#include "app/Services.hpp"
#include "app/sceneWidgets/ObjectPiece/ObjectPiece.hpp"
#include "engine/display/Shapes.hpp"
#include "support/AppHarness.hpp"

using app::BasketBallObjectPiece;
using app::JigsawObjectPiece;
using app::ObjectPiece;
using app::ObjectPieceEvent;
using engine::TouchEvent;

namespace {

struct Rig {
  apptest::Harness h;
  std::shared_ptr<engine::Group> layer;  // at the content origin, above the menu
  std::vector<ObjectPieceEvent> events;
  Rig() {
    h.toMenu();
    h.quietMenu();
    layer = engine::make<engine::Group>(&h.engine->stage());
  }
  app::ObjectPieceListener listener() {
    return [this](const ObjectPieceEvent& e) { events.push_back(e); };
  }
  std::shared_ptr<JigsawObjectPiece> jigsaw(float ix, float iy, float fx, float fy) {
    auto p = JigsawObjectPiece::init(
        *h.s().widgets, {.initalX = ix, .initalY = iy, .finalX = fx, .finalY = fy, .listener = listener()});
    engine::make<engine::Rect>(p.get(), 100, 100);  // something to touch
    layer->insert(p);
    return p;
  }
  std::shared_ptr<BasketBallObjectPiece> ball(bool answer, float ix, float iy, float fx, float fy) {
    auto p = BasketBallObjectPiece::init(*h.s().widgets, {.objPrms = {.text = "7", .isAnswer = answer},
                                                          .initalX = ix,
                                                          .initalY = iy,
                                                          .finalX = fx,
                                                          .finalY = fy,
                                                          .listener = listener()});
    layer->insert(p);
    return p;
  }
  void touch(TouchEvent::Phase phase, float x, float y) {
    h.engine->touch().inject(phase, x, y);
    h.advance(34);
  }
  // Grabs at `from`, moves to `to`, lets go there.
  void drag(engine::Point from, engine::Point to, TouchEvent::Phase end = TouchEvent::Ended) {
    touch(TouchEvent::Began, from.x, from.y);
    touch(TouchEvent::Moved, to.x, to.y);
    touch(end, to.x, to.y);
  }
  std::vector<std::string> effects() {
    std::vector<std::string> out;
    for (const auto& p : h.audio().plays())
      for (const char* k : {"effect/correct", "effect/wrong"})
        if (p.name.find(k) != std::string::npos) out.push_back(k + 7);
    return out;
  }
};

}  // namespace

TEST(ObjectPiece, DropWindowsAreStrictSquaresForBothKinds) {
  struct Case {
    bool ball;
    float dx, dy;
    bool accepted;
  };
  const Case cases[] = {
      {false, 49, 49, true}, {false, -49, 49, true}, {false, 50, 0, false},  {false, 0, -50, false},
      {false, 0, 0, true},   {true, 69, 69, true},   {true, -69, -69, true}, {true, 70, 0, false},
      {true, 0, 70, false},  {true, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ball ? "ball " : "jigsaw ") << c.dx << ", " << c.dy);
    Rig r;
    const float fx = 800, fy = 320, ix = 170, iy = 200;
    std::shared_ptr<ObjectPiece> p;
    if (c.ball)
      p = r.ball(true, ix, iy, fx, fy);
    else
      p = r.jigsaw(ix, iy, fx, fy);
    p->addTouch();
    r.drag({ix, iy}, {fx + c.dx, fy + c.dy});
    r.h.advance(200);
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].phase, "began");
    EXPECT_EQ(r.events[1].phase, "released");
    EXPECT_EQ(r.events[1].matched, c.accepted);
    EXPECT_EQ(p->isPlaced, c.accepted);
    EXPECT_EQ(p->touchAdded, !c.accepted);
    if (c.accepted) {
      EXPECT_FLOAT_EQ(p->x, fx);
      EXPECT_FLOAT_EQ(p->y, fy);
      EXPECT_EQ(r.effects(), std::vector<std::string>{"correct"});
      EXPECT_NE(r.h.find("spark_1"), nullptr);
      EXPECT_NE(r.h.find("spark_2"), nullptr);
      if (c.ball) {
        EXPECT_FLOAT_EQ(p->alpha, 0);  // into the basket
        EXPECT_FLOAT_EQ(p->xScale, 0.5f);
      } else {
        EXPECT_FLOAT_EQ(p->xScale, 1);
      }
    } else {
      EXPECT_FLOAT_EQ(p->x, ix);
      EXPECT_FLOAT_EQ(p->y, iy);
      EXPECT_FLOAT_EQ(p->xScale, c.ball ? 1 : 0.8f);
      EXPECT_EQ(r.effects(), std::vector<std::string>{"wrong"});
    }
  }
}

TEST(ObjectPiece, ABallThatIsNotTheAnswerIsRefusedOnTheBasketPoint) {
  Rig r;
  auto b = r.ball(false, 200, 500, 700, 300);
  b->addTouch();
  r.drag({200, 500}, {700, 300});
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_FALSE(r.events[1].matched);
  EXPECT_FALSE(b->isPlaced);
  r.h.advance(200);
  EXPECT_FLOAT_EQ(b->x, 200);
  EXPECT_EQ(r.effects(), std::vector<std::string>{"wrong"});
}

TEST(ObjectPiece, ACancelledTouchIsJudgedAsAnEndedOne) {
  Rig r;
  auto p = r.jigsaw(170, 200, 800, 320);
  p->addTouch();
  r.drag({170, 200}, {810, 330}, TouchEvent::Cancelled);
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_TRUE(r.events[1].matched);
  EXPECT_TRUE(p->isPlaced);
}

TEST(ObjectPiece, AnOffCentreGrabIsMeasuredAtTheFinger) {
  Rig r;
  // Grabbed 30 and 30 units off its centre.
  auto p = r.jigsaw(170, 200, 800, 320);  // 100 x 100 at rest scale 0.8
  p->addTouch();
  r.touch(TouchEvent::Began, 200, 230);
  EXPECT_FLOAT_EQ(p->x, 200);  // the centre jumped under the finger, at scale 1
  EXPECT_FLOAT_EQ(p->y, 230);
  EXPECT_FLOAT_EQ(p->xScale, 1);
  // The finger ends 45 off the place: accepted, though the grab point lay 30 off the centre.
  r.touch(TouchEvent::Moved, 845, 365);
  r.touch(TouchEvent::Ended, 845, 365);
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_TRUE(r.events[1].matched);
}

TEST(ObjectPiece, APlacedPieceLetsTouchesThroughAndAttachingTwiceGivesOneHandler) {
  Rig r;
  int beneath = 0;
  auto floor = engine::make<engine::Rect>(r.layer.get(), 400, 400);
  floor->setPosition(800, 320);
  floor->addTouchListener([&](const TouchEvent& e) {
    beneath += e.phase == TouchEvent::Began;
    return true;
  });
  auto p = r.jigsaw(800, 320, 800, 320);
  p->addTouch();
  p->addTouch();
  r.touch(TouchEvent::Began, 800, 320);
  EXPECT_EQ(r.events.size(), 1u);  // one "began"
  r.touch(TouchEvent::Ended, 800, 320);
  ASSERT_TRUE(p->isPlaced);
  EXPECT_EQ(beneath, 0);
  r.h.advance(100);
  r.touch(TouchEvent::Began, 800, 320);
  r.touch(TouchEvent::Ended, 800, 320);
  EXPECT_EQ(beneath, 1);  // the placed piece no longer takes touches
  EXPECT_EQ(r.events.size(), 2u);
  p->removeTouch();  // nothing attached: does nothing
  EXPECT_FALSE(p->touchAdded);
}

TEST(ObjectPiece, APieceFollowsATouchThatBeganElsewhere) {
  Rig r;
  // Something beneath that takes the touch's start but not its focus, as a screen's backdrop may.
  auto floor = engine::make<engine::Rect>(r.layer.get(), 1136, 640);
  floor->setPosition(568, 320);
  floor->addTouchListener([](const TouchEvent& e) { return e.phase == TouchEvent::Began; });
  auto p = r.jigsaw(170, 200, 800, 320);
  p->addTouch();
  r.touch(TouchEvent::Began, 600, 600);
  r.touch(TouchEvent::Moved, 180, 210);  // over the piece
  EXPECT_FLOAT_EQ(p->x, 180);
  EXPECT_TRUE(r.events.empty());  // no "began" reached it
}

TEST(ObjectPiece, APieceWithoutParametersLiesAtTheOrigin) {
  Rig r;
  auto p = JigsawObjectPiece::init(*r.h.s().widgets);
  r.layer->insert(p);
  EXPECT_FLOAT_EQ(p->x, 0);
  EXPECT_FLOAT_EQ(p->y, 0);
  EXPECT_FLOAT_EQ(p->finalX, 0);
  EXPECT_FLOAT_EQ(p->finalY, 0);
  EXPECT_FLOAT_EQ(p->xScale, 0.8f);
  EXPECT_EQ(p->numChildren(), 0u);
  EXPECT_FALSE(p->touchAdded);
  EXPECT_TRUE(p->check_Pos());  // it lies on its place
}
