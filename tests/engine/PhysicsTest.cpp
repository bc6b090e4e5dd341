// The physics world on a real Box2D world: which categories meet, when events arrive, what
// switching a body off and on does, how bodies follow displays held in other groups, and the
// checks that keep bad polygons away from Box2D's asserts.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/Shapes.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;
using namespace engine::physics;

namespace {

// Holds one whole simulation. The members are built in the order they are declared, so the runtime
// and the frame must stay above the world that is made from them. It is kept apart from the
// fixture so that a test can also create one of its own inside a loop.
struct Sim {
  Runtime rt;
  std::shared_ptr<Group> frame = std::make_shared<Group>();
  World world{rt, frame};

  // The position is in the coordinates of the group that holds the rectangle: the given parent, or
  // else the frame.
  std::shared_ptr<Rect> rect(float x, float y, float w, float h, Group* parent = nullptr) {
    auto r = make<Rect>(parent ? parent : frame.get(), w, h);
    r->setPosition(x, y);
    return r;
  }
  // Gives the display a body with a single box, sized from its width and height at the time of the
  // call. With the default category 1 and mask 0xFFFF, two such bodies meet each other.
  BodyPtr box(const std::shared_ptr<DisplayObject>& d, BodyType type, const std::string& id,
              uint16_t category = 1, uint16_t mask = 0xFFFF) {
    BodyDef def;
    def.type = type;
    def.ownerId = id;
    ElementDef e;
    e.boxWidth = d->width();
    e.boxHeight = d->height();
    e.category = category;
    e.mask = mask;
    def.elements.push_back(e);
    return world.addBody(d, def);
  }
  // Steps the world by hand, without the runtime's clock, so a test knows how many steps have run
  // and needs no start().
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step();
  }
};
struct PhysicsFixture : ::testing::Test, Sim {};

}  // namespace

TEST_F(PhysicsFixture, CategoriesAndMasksDecideWhoMeets) {
  struct Kind {
    uint16_t category, mask;
  };
  // Two bodies meet when the category of each is in the mask of the other. Sticker on ground: 8 &
  // 15 is 8 and 1 & 1 is 1, so they meet. Interactive on sticker: 4 & 1 is 0, so they do not,
  // although nothing else differs. Interactive on itself fails the same way, with 4 & 3.
  const Kind ground{1, 15}, interactive{4, 3}, sticker{8, 1}, furniture{1, 0xFFFF};
  struct Case {
    const char* what;
    Kind falling, below;
    bool meets;
  } cases[] = {
      {"interactive on ground", interactive, ground, true},
      {"sticker on ground", sticker, ground, true},
      {"interactive on furniture", interactive, furniture, true},
      {"sticker on furniture", sticker, furniture, true},
      {"sprite on interactive", furniture, interactive, true},
      {"interactive on interactive", interactive, interactive, false},
      {"sticker on interactive", sticker, interactive, false},
      {"interactive on sticker", interactive, sticker, false},
      {"sticker on sticker", sticker, sticker, false},
  };
  for (const Case& c : cases) {
    // A fresh simulation for each case, so that no floor or cube of an earlier case is left to be
    // hit.
    Sim f;
    auto floor = f.box(f.rect(100, 200, 300, 10), BodyType::Static, "floor", c.below.category, c.below.mask);
    auto cube = f.rect(100, 150, 20, 20);
    auto body = f.box(cube, BodyType::Dynamic, "cube", c.falling.category, c.falling.mask);
    int began = 0;
    body->onContact = [&](const ContactEvent& e) {
      if (e.phase == ContactEvent::Began && e.otherId == "floor") ++began;
    };
    f.frames(60);
    EXPECT_EQ(began > 0, c.meets) << c.what;
    // y grows downwards. A cube that lands stops with its centre near 200 - 5 - 10 = 185, while
    // one that meets nothing is well past 200 after the 60 steps.
    EXPECT_EQ(cube->y < 200, c.meets) << c.what << ": rests above the floor, or fell through";
  }
}

TEST_F(PhysicsFixture, EventsArriveAfterTheStepAndHandlersMaySwitchAndRemoveBodies) {
  box(rect(100, 200, 300, 10), BodyType::Static, "ground");
  auto cube = rect(100, 150, 20, 20);
  auto body = box(cube, BodyType::Dynamic, "cube");
  // Also stands over the ground, which spans x from -50 to 250, but clear of the cube (150 to 170
  // against 90 to 110), so the cube's log can name only the ground.
  auto other = box(rect(160, 150, 20, 20), BodyType::Dynamic, "other");
  std::vector<std::string> log;
  body->onContact = [&](const ContactEvent& e) {
    log.push_back(std::string(e.phase == ContactEvent::Began ? "began " : "ended ") + e.otherId);
    // Box2D asserts on both while it steps; here they are safe.
    body->setEnabled(false);
    world.removeBody(*other);
  };
  float impulse = 0;
  // The contact handler switches the body off at its first touch, so the impulse kept here has to
  // come from that one landing.
  body->onImpact = [&](const ImpactEvent& e) { impulse = std::max(impulse, e.impulse); };
  frames(60);
  ASSERT_EQ(log, std::vector<std::string>{"began ground"});  // switching off ended no contact
  EXPECT_FALSE(body->enabled());
  EXPECT_EQ(other->elementCount(), 1u);
  EXPECT_FALSE(other->enabled());  // removed: inert
  EXPECT_GT(impulse, 0);
}

// While a body is off its display may be moved freely; switching it on reads the pose back from
// the display. The body is first left to fall, so that there is a speed which must not survive.
TEST_F(PhysicsFixture, SwitchingOnTakesTheDisplaysPoseWithNoVelocity) {
  auto cube = rect(100, 0, 20, 20);
  auto body = box(cube, BodyType::Dynamic, "cube");
  frames(20);
  EXPECT_GT(body->velocity().y, 100);
  EXPECT_GT(cube->y, 0);
  body->setEnabled(false);
  frames(5);
  // Read after some steps with the body already off, then compared exactly: a body that still
  // wrote to its display, even by a tiny amount, would fail.
  const float restingY = cube->y;
  frames(5);
  EXPECT_EQ(cube->y, restingY);  // a body that is off moves nothing
  cube->setPosition(300, 40);
  cube->rotation = 30;
  body->setEnabled(true);
  EXPECT_FLOAT_EQ(body->position().x, 300);
  EXPECT_FLOAT_EQ(body->position().y, 40);
  EXPECT_NEAR(body->angle(), 30, 1e-3);
  EXPECT_EQ(body->velocity().x, 0);
  EXPECT_EQ(body->velocity().y, 0);
  EXPECT_TRUE(body->awake());
  // A position set by code moves a body that is on.
  body->setPose({250, 10});
  // The step carries the body's new pose over to the display. It also applies one step of gravity,
  // hence the wider tolerance on y than on x.
  world.step();
  EXPECT_NEAR(cube->x, 250, 0.01);
  EXPECT_NEAR(cube->y, 10, 1);
}

TEST_F(PhysicsFixture, BodiesLiveInTheFramesCoordinatesWhateverGroupHoldsTheDisplay) {
  auto layer = make<Group>(frame.get());
  layer->setPosition(40, 30);
  layer->xScale = layer->yScale = 0.5f;
  auto shelf = rect(200, 300, 400, 10);
  box(shelf, BodyType::Static, "shelf");
  // In the layer at (100, 100), that is (90, 80) in the frame; the layer's scale resizes the
  // picture, not the body.
  auto cube = rect(100, 100, 40, 40, layer.get());
  // Scaled down to almost nothing before the body is made, to show that the box takes the unscaled
  // 40 units and not the size seen on screen.
  cube->xScale = cube->yScale = 0.001f;
  auto body = box(cube, BodyType::Dynamic, "cube");
  EXPECT_FLOAT_EQ(body->position().x, 90);
  EXPECT_FLOAT_EQ(body->position().y, 80);
  frames(90);
  EXPECT_NEAR(body->position().y, 300 - 5 - 20, 0.5);  // a 40-unit box resting on the shelf
  // The way back from the frame to the layer: the body rests at 275, and (275 - 30) / 0.5 puts the
  // display at 490 in its own group.
  EXPECT_NEAR(cube->y, (body->position().y - 30) / 0.5f, 0.01);
  EXPECT_NEAR(cube->x, 100, 0.01);
}

// Either winding is accepted. What counts is the number of distinct corners and the area: the
// repeated-point case has four entries but two corners, and corners 0.01 apart count as merged.
TEST(PhysicsPolygons, BadPolygonsAreFoundBeforeBox2DSeesThem) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    bool good;
  } cases[] = {
      {"clockwise quad", {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}, true},
      {"counter-clockwise quad", {{-10, 5}, {10, 5}, {10, -5}, {-10, -5}}, true},
      {"skewed quad", {{-45, 83}, {40, 87}, {40, 80}, {-45, 80}}, true},
      {"triangle", {{0, 0}, {10, 0}, {0, 10}}, true},
      {"two points", {{0, 0}, {10, 0}}, false},
      {"collinear", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false},
      {"repeated point", {{0, 0}, {0, 0}, {10, 0}, {10, 0}}, false},
      {"all one point", {{5, 5}, {5, 5}, {5, 5}}, false},
      {"points within welding distance", {{0, 0}, {0.01f, 0}, {0, 0.01f}}, false},
      {"not a number", {{0, 0}, {NAN, 0}, {0, 10}}, false},
      {"empty", {}, false},
  };
  // The check returns an empty message for a usable polygon and the reason otherwise, which is why
  // the message itself is printed on failure.
  for (const Case& c : cases)
    EXPECT_EQ(checkPolygon(c.points).empty(), c.good) << c.what << ": " << checkPolygon(c.points);
}

TEST_F(PhysicsFixture, ABadPolygonIsLeftOutOfItsBody) {
  BodyDef def;
  def.type = BodyType::Static;
  def.ownerId = "shelf";
  ElementDef good, bad;
  good.polygon = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
  bad.polygon = {{0, 0}, {10, 0}, {20, 0}};
  // The bad polygon sits between two good ones, so a count of 2 shows that the elements after it
  // are still added.
  def.elements = {good, bad, good};
  testing::internal::CaptureStderr();
  auto body = world.addBody(rect(0, 0, 1, 1), def);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(body->elementCount(), 2u);
  // The warning has to name the owner, or nobody could tell which body lost an element.
  EXPECT_NE(err.find("shelf"), std::string::npos) << err;
}

TEST_F(PhysicsFixture, TheStepRunsOnTheClockUntilStoppedAndTheDebugDrawOutlinesEveryElement) {
  auto cube = rect(100, 0, 20, 20);
  box(cube, BodyType::Dynamic, "cube");
  box(rect(100, 300, 200, 10), BodyType::Static, "floor");
  world.start();
  // No step is called here: after start() the world moves only because the runtime's time
  // advances.
  rt.advance(500);
  const float fallen = cube->y;
  EXPECT_GT(fallen, 0);
  world.stop();
  rt.advance(500);
  EXPECT_EQ(cube->y, fallen);

  world.setDebugDraw(true);
  ASSERT_TRUE(world.debugLayer());
  // One outline for each element, and both bodies have a single box. The layer is filled as soon
  // as drawing is switched on, without waiting for a step.
  EXPECT_EQ(world.debugLayer()->numChildren(), 2u);
  // The last child is drawn on top, so the outlines are not hidden by the displays.
  EXPECT_EQ(frame->children().back(), world.debugLayer());
  world.setDebugDraw(false);
  EXPECT_FALSE(world.debugLayer());
}
