// Size matching in the real app on the virtual clock, with injected drags: the timeline of the
// first and a later round (the 5000 ms first gate, later gates open while the objects grow in),
// the strict tolerance of 75 and a basket of another size, hover growth of only the basket under
// the object, the landing behind the basket's front with the empty fronts left at 0.01, the
// round's end, sizes placed independently over rounds in one virtual millisecond, a held object
// left out of the wobble, a stop at any moment, a list that cannot be used, and the script
// through the built binary.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/Fun/SizeMatching.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/SizeMatch/SizeMatchingController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/input/Touch.hpp"
#include "support/ActivityFixture.hpp"
#include "support/ScriptRun.hpp"

using app::SizeMatch::Basket;
using app::SizeMatch::ObjectImage;
using app::SizeMatch::SizeMatchingController;
using Phase = engine::TouchEvent::Phase;

namespace {

constexpr const char* kScene = "scene.Fun.SizeMatching";
const std::string kWrong = "assets/sounds/effect/wrong.mp3";
const std::string kCorrect = "assets/sounds/effect/correct.mp3";
const std::string kHowTo = "assets/sounds/instructions/drag_object_in_basket_of_same_size.mp3";
const std::string kHello = "assets/sounds/instructions/hello_little_explorer.mp3";

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5, std::map<std::string, std::string> resources = {})
      : ActivityFixture("fun_adventures_game", {"size_matching_game"}, levels, std::move(resources)) {}
  SizeMatchingController* open() {
    auto* s = openScene<app::SizeMatching>("size_matching_game", kScene);
    return s ? s->sizes() : nullptr;
  }
  // Runs the clock in 1 ms steps until cond holds.
  bool until(const std::function<bool()>& cond, engine::Ms maxMs = 30000) {
    return msUntil(cond, maxMs) >= 0;
  }
  void touch(Phase phase, engine::Point at) { ActivityFixture::touch(phase, at.x, at.y); }
  static engine::Point centre(const engine::DisplayObject& o) { return app::DragToTarget::pictureCentre(o); }
  static ObjectImage* object(SizeMatchingController* c, const std::string& tag) {
    for (auto& o : c->objects())
      if (o->tag == tag) return o.get();
    return nullptr;
  }
  // Picks the object up, carries it so its centre is (dx, dy) from the basket's, and lets go.
  void dropAt(ObjectImage& o, Basket& b, float dx, float dy) {
    touch(Phase::Began, centre(*o.picture()));
    h.advance(34);
    const engine::Point to = centre(*b.picture());
    touch(Phase::Moved, {to.x + dx, to.y + dy});
    h.advance(34);
    touch(Phase::Ended, {to.x + dx, to.y + dy});
  }
  // Every object into its own basket, waiting for the gate before each.
  void winRound(SizeMatchingController* c) {
    for (const char* tag : {"small", "medium", "large"}) {
      ASSERT_TRUE(until([&] { return c->touchOpen(); }));
      ObjectImage* o = object(c, tag);
      ASSERT_NE(o, nullptr);
      dropAt(*o, *c->getCBasketId(tag), 0, 0);
      ASSERT_TRUE(o->isCompleted) << tag;
    }
  }
};

}  // namespace

TEST(SizeMatching, TheFirstGateOpens5000msAfterTheThirdObjectAndLaterRoundsOpenWhileGrowingIn) {
  Fixture f(3);
  const engine::Ms tapped = f.h.engine->runtime().now();
  SizeMatchingController* c = f.open();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(f.plays(kHello), 1u);
  // The first round 4000 ms after the scene is on screen (after its 400 ms fade).
  ASSERT_TRUE(f.until([&] { return !c->objects().empty(); }, 5000));
  EXPECT_GE(f.h.engine->runtime().now() - tapped, 4000);
  EXPECT_LE(f.h.engine->runtime().now() - tapped, 4600);
  // Baskets grow in at 250, 750 and 1250 ms for 300 ms; then the objects at 200, 600, 1000 ms
  // for 500 ms; then the how-to instruction, and the gate 5000 ms later.
  ASSERT_TRUE(f.until([&] { return f.plays(kHowTo) == 1; }, 4000));
  const engine::Ms readyAt = f.h.engine->runtime().now();
  for (auto& b : c->baskets()) EXPECT_FLOAT_EQ(b->xScale, b->size().scale) << b->tag();
  for (auto& o : c->objects()) {
    EXPECT_TRUE(o->wobbling());
    // Pressing on an object while the gate is shut does nothing.
    f.touch(Phase::Began, Fixture::centre(*o->picture()));
    f.touch(Phase::Ended, Fixture::centre(*o->picture()));
  }
  EXPECT_EQ(f.plays(kWrong), 0u);
  f.h.advance(4950);
  EXPECT_FALSE(c->touchOpen()) << "objects wobbling: " << c->objects()[0]->wobbling();
  ASSERT_TRUE(f.until([&] { return c->touchOpen(); }, 6000));
  EXPECT_NEAR(static_cast<double>(f.h.engine->runtime().now() - readyAt), 5000, 34);

  f.winRound(c);
  ASSERT_TRUE(f.until([&] { return c->roundsReported() == 1; }, 8000));
  // The next round: no instruction, and the gate is open as the objects grow in.
  ASSERT_TRUE(f.until([&] { return !c->objects().empty() && c->objects()[0]->xScale > 0.05f; }, 4000));
  EXPECT_TRUE(c->touchOpen());
  EXPECT_EQ(f.plays(kHowTo), 1u);
  EXPECT_EQ(f.plays(kHello), 1u);
  EXPECT_EQ(f.h.s().GAMESLIST->getGameById("size_matching_game")->getCurrentLevel(), 2);
}

TEST(SizeMatching, AnObjectLandsOnlyStrictlyWithin75OfItsOwnBasketAndOthersGlideBackWithWrong) {
  struct Case {
    float dx, dy;
    bool own;
    bool lands;
  };
  const Case cases[] = {{0, 0, true, true},   {74.9f, 0, true, true},  {0, -74.9f, true, true},
                        {75, 0, true, false}, {0, 75, true, false},    {-75, 74.9f, true, false},
                        {0, 0, false, false}, {400, -300, true, false}};
  Fixture f(2);
  SizeMatchingController* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(f.until([&] { return c->touchOpen(); }));
  ObjectImage* o = Fixture::object(c, "medium");
  ASSERT_NE(o, nullptr);
  size_t wrongs = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dy << (k.own ? "" : ", another basket"));
    ASSERT_TRUE(f.until([&] { return c->touchOpen(); }));
    const float sx = o->x, sy = o->y;
    Basket* b = c->getCBasketId(k.own ? "medium" : "large");
    f.dropAt(*o, *b, k.dx, k.dy);
    EXPECT_EQ(o->isCompleted, k.lands);
    EXPECT_FALSE(c->touchOpen());
    if (k.lands) break;
    EXPECT_EQ(f.plays(kWrong), ++wrongs);
    f.h.advance(290);
    EXPECT_FALSE(c->touchOpen());
    f.h.advance(40);
    EXPECT_TRUE(c->touchOpen());
    // Back where its drag began, wobbling about there.
    EXPECT_NEAR(o->x, sx, 2);
    EXPECT_NEAR(o->y, sy, 2);
    EXPECT_TRUE(o->wobbling());
  }
  EXPECT_EQ(f.plays(kCorrect), 0u);
  EXPECT_TRUE(o->isCompleted);
}

TEST(SizeMatching, OnlyTheBasketUnderTheObjectGrowsAndTheObjectSinksBehindItsFront) {
  Fixture f(2);
  SizeMatchingController* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(f.until([&] { return c->touchOpen(); }));
  ObjectImage* o = Fixture::object(c, "small");
  f.touch(Phase::Began, Fixture::centre(*o->picture()));
  EXPECT_FLOAT_EQ(o->xScale, 0.37f + 0.1f);
  EXPECT_FALSE(o->wobbling());
  // Carried over each basket in turn, then between them.
  for (const char* over : {"large", "small", "medium", ""}) {
    SCOPED_TRACE(over);
    engine::Point to =
        *over ? Fixture::centre(*c->getCBasketId(over)->picture()) : c->localToContent(150, 300);
    f.touch(Phase::Moved, to);
    f.h.advance(34);
    for (auto& b : c->baskets())
      EXPECT_FLOAT_EQ(b->xScale, b->tag() == over ? b->size().scaledUp : b->size().scale) << b->tag();
  }
  Basket* small = c->getCBasketId("small");
  f.touch(Phase::Moved, Fixture::centre(*small->picture()));
  f.h.advance(34);
  const engine::Point top = c->getXYCurrentPositionForBasket("small");
  EXPECT_FLOAT_EQ(small->xScale, 0.7f);
  f.touch(Phase::Ended, Fixture::centre(*small->picture()));
  for (auto& b : c->baskets()) EXPECT_FLOAT_EQ(b->xScale, b->size().scale);
  EXPECT_FLOAT_EQ(o->xScale, 0.37f);
  // It glides to 30 above the top edge as the basket showed at the release.
  f.h.advance(434);
  EXPECT_NEAR(o->x, top.x, 0.5);
  EXPECT_NEAR(o->y, top.y - 30, 0.5);
  // The fronts are shown over the objects, the landed basket's at its rest size, the others at 0.01.
  EXPECT_FLOAT_EQ(c->frontsLayer()->alpha, 1);
  EXPECT_GT(c->indexOf(c->frontsLayer().get()), c->indexOf(c->objectsLayer().get()));
  for (auto& fr : c->fronts())
    EXPECT_FLOAT_EQ(fr->xScale, fr->id == "basket_front_small" ? 0.62f : 0.01f) << fr->id;
  EXPECT_EQ(f.plays(kCorrect), 0u);
  f.h.advance(400);
  EXPECT_EQ(f.plays(kCorrect), 1u);
  f.h.advance(200);
  EXPECT_FALSE(o->isVisible);  // sunk 110 units in 600 ms, then hidden
  EXPECT_NEAR(o->y, top.y - 30 + 110, 0.5);
  EXPECT_FALSE(c->touchOpen());
  ASSERT_TRUE(f.until([&] { return c->touchOpen(); }, 5000));  // once the confetti has ended

  // The other two; the third ends the round: the baskets fade together, then the report.
  for (const char* tag : {"large", "medium"}) {
    ASSERT_TRUE(f.until([&] { return c->touchOpen(); }));
    f.dropAt(*Fixture::object(c, tag), *c->getCBasketId(tag), 10, -10);
  }
  ASSERT_TRUE(f.until([&] { return c->baskets()[0]->alpha < 1; }, 6000));
  for (auto& b : c->baskets()) EXPECT_LT(b->alpha, 1);
  EXPECT_FLOAT_EQ(c->frontsLayer()->alpha, 0);
  EXPECT_EQ(c->roundsReported(), 0);
  ASSERT_TRUE(f.until([&] { return c->roundsReported() == 1; }, 300));
}

TEST(SizeMatching, OverRoundsInOneMillisecondSizesAreNotAlwaysPairedWithTheirOwnBaskets) {
  Fixture f(1);
  const app::WidgetContext& ctx = *f.h.s().widgets;
  auto c = SizeMatchingController::init(ctx, {});
  int paired = 0;
  std::set<std::string> objects;
  std::set<std::vector<std::string>> layouts;
  const int rounds = 300;
  for (int r = 0; r < rounds; ++r) {
    c->generateImageSet();  // the clock never moves
    ASSERT_EQ(c->objects().size(), 3u);
    objects.insert(c->roundObject()->path);
    bool all = true;
    std::vector<std::string> layout;
    for (size_t i = 0; i < 3; ++i) {
      all = all && c->objects()[i]->tag == c->baskets()[i]->tag();
      layout.push_back(c->objects()[i]->tag + "/" + c->baskets()[i]->tag());
      EXPECT_FLOAT_EQ(c->objects()[i]->x, c->baskets()[i]->x);
    }
    paired += all;
    layouts.insert(layout);
  }
  // Independent rows pair up a sixth of the time; one reseeded shuffle would pair them always.
  EXPECT_LT(paired, rounds / 3);
  EXPECT_GT(paired, 0);
  EXPECT_EQ(layouts.size(), 36u);
  EXPECT_EQ(objects.size(), 10u);  // every object of the list comes up
  c->stop();
}

TEST(SizeMatching, AnObjectHeldAsTheOthersGrowInIsNotWobbledAndWobblesAfterItIsLetGo) {
  Fixture f(3);
  SizeMatchingController* c = f.open();
  ASSERT_NE(c, nullptr);
  f.winRound(c);
  ASSERT_TRUE(f.until([&] { return c->roundsReported() == 1; }, 8000));
  // The second round: pick the first object as soon as it grows in.
  ASSERT_TRUE(f.until([&] { return !c->objects().empty() && c->objects()[0]->xScale > 0.2f; }, 4000));
  ObjectImage* held = c->objects()[0].get();
  ASSERT_TRUE(c->touchOpen());
  f.touch(Phase::Began, Fixture::centre(*held->picture()));
  const engine::Point finger = c->localToContent(-100, 60);
  f.touch(Phase::Moved, finger);
  // Past the ready step: the others wobble, the held one stays under the finger.
  ASSERT_TRUE(f.until([&] { return c->objects()[2]->wobbling(); }, 3000));
  f.h.advance(1500);
  EXPECT_FALSE(held->wobbling());
  EXPECT_NEAR(Fixture::centre(*held->picture()).x, finger.x, 0.5);
  EXPECT_NEAR(Fixture::centre(*held->picture()).y, finger.y, 0.5);
  f.touch(Phase::Ended, finger);
  EXPECT_EQ(f.plays(kWrong), 1u);
  f.h.advance(310);
  EXPECT_TRUE(held->wobbling());
}

TEST(SizeMatching, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  for (engine::Ms at : {0, 2000, 5000, 7000, 12000}) {
    SCOPED_TRACE(testing::Message() << "home at +" << at << " ms");
    Fixture f(3);
    SizeMatchingController* c = f.open();
    ASSERT_NE(c, nullptr);
    f.h.advance(at);
    std::shared_ptr<engine::DisplayObject> keep = c->shared_from_this();
    ASSERT_TRUE(f.h.tapAndSettle("home"));
    EXPECT_EQ(f.h.scene(), "scene.MainScrollMenu");
    EXPECT_TRUE(c->stopped());
    const size_t sounds = f.h.audio().plays().size();
    f.h.advance(20000);
    EXPECT_EQ(f.h.engine->runtime().liveCountsUnder(*c).total(), 0u);
    EXPECT_EQ(c->roundsReported(), 0);
    EXPECT_EQ(f.h.audio().plays().size(), sounds);
  }
}

TEST(SizeMatching, AListThatCannotBeUsedLeavesForTheMenu) {
  const char* lists[] = {
      "",
      "[1, 2]",
      R"({"objects": [{"path": "assets/size_match/object_images/book.png", "width": 250, "height": 250}],
          "basketSizes": [{"tag": "small"}, {"tag": "large"}], "objectSizes": [{"tag": "small"}, {"tag": "large"}]})",
      R"({"objects": [], "basketSizes": [{"tag": "small"}, {"tag": "medium"}, {"tag": "large"}],
          "objectSizes": [{"tag": "small"}, {"tag": "medium"}, {"tag": "large"}]})",
  };
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    Fixture f(3, {{"sceneWidgets/SizeMatch/SizeMatchUpData.json", list}});
    ASSERT_TRUE(f.h.tap("size_matching_game"));
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu", 5000));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
  }
}

TEST(SizeMatchingScript, ARoundWonByDraggingEachObjectIntoItsBasketThenHome) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "size_matching_round.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.SizeMatching\n"
            "scene: scene.Fun.SizeMatching\n"
            "scene: scene.MainScrollMenu\n");
  EXPECT_EQ(run.output.find("nothing shown matches"), std::string::npos) << run.output;
}
