// The drag rule on its own: drop boundaries over the adventures' tolerances, with pieces and
// targets anchored at their feet and bottom edges as the members' are, the wrong key, the gate,
// a cancelled touch and a drag cut short by the controller's stop.

#include <gtest/gtest.h>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "engine/display/Image.hpp"
#include "support/WidgetBench.hpp"

using app::DragPiece;
using app::DragTarget;
using app::DragToTarget;
using engine::TouchEvent;

namespace {

struct Rig {
  testsupport::WidgetBench b;
  std::shared_ptr<engine::Group> frame = engine::make<engine::Group>(&b.stage);
  std::shared_ptr<engine::Group> kid;  // anchored at its feet: the picture stands on the origin
  std::shared_ptr<engine::Image> kidPicture;
  std::shared_ptr<engine::Image> basket;  // anchored at the middle of its bottom edge
  bool open = true;
  int picks = 0, moves = 0, drops = 0;
  DragTarget* lastTarget = nullptr;
  std::unique_ptr<DragToTarget> drag;

  explicit Rig(float tolerance, engine::Point offset = {}) {
    frame->setPosition(568, 320);  // a controller at the screen centre
    kid = engine::make<engine::Group>(frame.get());
    kidPicture = engine::make<engine::Image>(kid.get(), "kid.png", 100, 190);
    kidPicture->setPosition(0, -95);
    kid->setPosition(-300, 100);
    basket = engine::make<engine::Image>(frame.get(), "basket.png", 250, 147);
    basket->setAnchor(0.5f, 1);
    basket->setPosition(200, 300);
    drag = std::make_unique<DragToTarget>(b.touch,
                                          app::DragToTargetDef{.tolerance = tolerance,
                                                               .offset = offset,
                                                               .gateOpen = [this] { return open; },
                                                               .onPick = [this](DragPiece&) { ++picks; },
                                                               .onMove = [this](DragPiece&) { ++moves; },
                                                               .onDrop =
                                                                   [this](DragPiece&, DragTarget* t) {
                                                                     ++drops;
                                                                     lastTarget = t;
                                                                   }});
  }
  engine::Point centre(const engine::DisplayObject& o) { return DragToTarget::pictureCentre(o); }
  // Drags the piece by its picture so that the picture's centre ends at the target picture's
  // centre plus (dx, dy).
  void dragTo(const engine::DisplayObject& picture, const engine::DisplayObject& target, float dx, float dy,
              TouchEvent::Phase end = TouchEvent::Ended) {
    engine::Point from = centre(picture);
    b.touch.inject(TouchEvent::Began, from.x, from.y);
    b.rt.advance(34);
    // The piece's origin goes to the finger plus the offset; its picture keeps its place on it.
    const engine::DisplayObject* piece = &picture;
    while (piece->parent() != frame.get()) piece = piece->parent();
    engine::Point origin = frame->localToContent(piece->x, piece->y), goal = centre(target);
    float fx = goal.x + dx - (from.x - origin.x) - drag->def().offset.x;
    float fy = goal.y + dy - (from.y - origin.y) - drag->def().offset.y;
    b.touch.inject(TouchEvent::Moved, fx, fy);
    b.rt.advance(34);
    b.touch.inject(end, fx, fy);
    b.rt.advance(34);
  }
};

}  // namespace

TEST(DragToTarget, DropBoundariesComparePictureCentresStrictlyInBothAxes) {
  struct Case {
    float dx, dy;
    bool accepted;
  };
  for (float t : {50.0f, 75.0f, 120.0f, 200.0f}) {
    const Case cases[] = {
        {t - 1, t - 1, true}, {-(t - 1), -(t - 1), true}, {0, 0, true},      {t, 0, false}, {0, t, false},
        {-t, 0, false},       {t - 1, t, false},          {t, t - 1, false},
    };
    for (const Case& c : cases) {
      Rig r(t);
      r.drag->addPiece(r.kid, "red", r.kidPicture.get());
      r.drag->addTarget(r.basket, "red");
      r.dragTo(*r.kidPicture, *r.basket, c.dx, c.dy);
      SCOPED_TRACE(testing::Message() << "tolerance " << t << " at (" << c.dx << ", " << c.dy << ")");
      ASSERT_EQ(r.drops, 1);
      EXPECT_EQ(r.lastTarget != nullptr, c.accepted);
      // The feet-anchored kid's picture centre, not its origin, is what was compared.
      engine::Point pc = r.centre(*r.kidPicture), bc = r.centre(*r.basket);
      EXPECT_NEAR(pc.x - bc.x, c.dx, 0.01);
      EXPECT_NEAR(pc.y - bc.y, c.dy, 0.01);
    }
  }
}

TEST(DragToTarget, APieceOfAnotherKeyIsRefusedRightOnTheTargetAndTheRightOneFindsItsOwn) {
  Rig r(75);
  auto other = engine::make<engine::Image>(r.frame.get(), "basket.png", 250, 147);
  other->setAnchor(0.5f, 1);
  other->setPosition(-200, 300);
  r.drag->addPiece(r.kid, "red", r.kidPicture.get());
  r.drag->addTarget(other, "blue");
  DragTarget& red = r.drag->addTarget(r.basket, "red");
  r.dragTo(*r.kidPicture, *other, 0, 0);
  EXPECT_EQ(r.lastTarget, nullptr);
  r.dragTo(*r.kidPicture, *r.basket, 10, -10);
  EXPECT_EQ(r.lastTarget, &red);
  // Within reach of both: only the matching one takes it, and the highlight sees both.
  other->setPosition(230, 300);
  DragPiece& piece = *r.drag->pieces().front();
  EXPECT_EQ(r.drag->targetsWithin(piece).size(), 2u);
  EXPECT_EQ(r.drag->acceptingTarget(piece), &red);
}

TEST(DragToTarget, TheFingerOffsetAndTheParentFrameSetThePosition) {
  Rig r(75, {0, 33});
  auto fish = engine::make<engine::Image>(r.frame.get(), "fish.png", 150, 86);
  DragPiece& p = r.drag->addPiece(fish, "green");
  fish->setPosition(-100, -50);
  engine::Point at = fish->parent()->localToContent(-100, -50);
  r.b.touch.inject(TouchEvent::Began, at.x, at.y);
  EXPECT_TRUE(p.isFocus);
  EXPECT_FLOAT_EQ(p.startX, -100);
  EXPECT_FLOAT_EQ(p.startY, -50);
  EXPECT_EQ(r.drag->draggedKey(), "green");
  r.b.touch.inject(TouchEvent::Moved, 600, 300);  // far off the piece: the focus keeps it
  EXPECT_FLOAT_EQ(fish->x, 600 - 568);
  EXPECT_FLOAT_EQ(fish->y, 300 - 320 + 33);
  r.b.touch.inject(TouchEvent::Ended, 600, 300);
  EXPECT_FALSE(p.isFocus);
  EXPECT_EQ(r.drag->draggedKey(), "");
  EXPECT_EQ(r.b.touch.focus(0), nullptr);
}

TEST(DragToTarget, AClosedGateLeavesTheWholeTouchAloneAndACancelIsADropWhereThePieceStands) {
  Rig r(75);
  r.drag->addPiece(r.kid, "red", r.kidPicture.get());
  r.drag->addTarget(r.basket, "red");
  r.open = false;
  r.dragTo(*r.kidPicture, *r.basket, 0, 0);
  EXPECT_EQ(r.picks + r.moves + r.drops, 0);
  EXPECT_FLOAT_EQ(r.kid->x, -300);
  // Opening the gate in the middle of a touch that began shut does not start a drag either.
  engine::Point c = r.centre(*r.kidPicture);
  r.b.touch.inject(TouchEvent::Began, c.x, c.y);
  r.open = true;
  r.b.touch.inject(TouchEvent::Moved, c.x + 40, c.y);
  r.b.touch.inject(TouchEvent::Ended, c.x + 40, c.y);
  EXPECT_EQ(r.picks + r.moves + r.drops, 0);

  r.dragTo(*r.kidPicture, *r.basket, 20, 20, TouchEvent::Cancelled);
  EXPECT_EQ(r.drops, 1);
  EXPECT_NE(r.lastTarget, nullptr);
}

TEST(DragToTarget, OutOfPlayOrPlacedPiecesIgnoreTouchesAndCancelReleasesTheFocus) {
  Rig r(75);
  DragPiece& p = r.drag->addPiece(r.kid, "red", r.kidPicture.get());
  p.inPlay = false;
  engine::Point c = r.centre(*r.kidPicture);
  r.b.touch.tap(c.x, c.y);
  EXPECT_EQ(r.picks, 0);
  p.inPlay = true;
  r.b.touch.inject(TouchEvent::Began, c.x, c.y);
  EXPECT_EQ(r.picks, 1);
  r.drag->cancel();  // the controller stops mid-drag
  EXPECT_FALSE(p.isFocus);
  EXPECT_EQ(r.b.touch.focus(0), nullptr);
  r.b.touch.inject(TouchEvent::Ended, c.x, c.y);
  EXPECT_EQ(r.drops, 0);
  r.drag->clear();  // a new round: the old pieces' listeners are inert
  r.b.touch.tap(c.x, c.y);
  EXPECT_EQ(r.picks, 1);
}
