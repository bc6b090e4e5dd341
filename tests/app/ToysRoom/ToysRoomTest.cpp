// The toys room in the real app on the virtual clock: the intro's timeline and a later round's,
// the drop rule's tolerance, where the shelf, the child, the bubble and the target lie, every
// level played by dragging the asked toy back to the menu, a shelf dealt anew past the ninth
// question, a stop at any moment leaving nothing to fire, sound or report, and toys' lists that
// cannot be used leaving for the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Geometry.hpp"
#include "app/Services.hpp"
#include "app/scene/Fun/ToysPlayRoomActivity.hpp"
#include "app/sceneWidgets/ToysRoom/GoodsLearn.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/utilities.hpp"
#include "support/ActivityFixture.hpp"

using app::GoodsLearn;
using app::GoodsObject;
using app::RandomGoodsInCupBoard;

namespace {

constexpr const char* kScene = "scene.Fun.ToysPlayRoomActivity";
const std::string kWelcome = "assets/sounds/instructions/welcome_to_the_bens_toy_room.mp3";
const std::string kDragWhich = "assets/sounds/instructions/drag_which_toy_ben_think.mp3";
const std::string kPop = "assets/sounds/effect/pop_effect_2.mp3";
const std::string kBubblePop = "assets/sounds/effect/bubble_pop.mp3";
const std::string kBlink = "assets/sounds/effect/eye_blink.mp3";
const std::string kWrong = "assets/sounds/effect/wrong.mp3";
const std::string kCorrect = "assets/sounds/effect/correct.mp3";
const std::set<std::string> kPraise = {"assets/sounds/praise/keep_up_the_good_work.mp3",
                                       "assets/sounds/praise/you_got_it.mp3",
                                       "assets/sounds/praise/keep_going.mp3"};

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5, std::map<std::string, std::string> resources = {})
      : ActivityFixture("fun_adventures_game", {"toys_playroom_game"}, levels, std::move(resources)) {}
  GoodsLearn* open() {
    // What the menu played (its thumbnails blink) is not the room's.
    h.audio().clear();
    EXPECT_TRUE(h.tap("toys_playroom_game"));
    // In 1 ms steps until the welcome is spoken: the controller's start.
    EXPECT_GE(msUntil([&] { return plays(kWelcome) == 1; }, 2000), 0);
    auto* s = dynamic_cast<app::ToysPlayRoomActivity*>(h.scenes().getScene(kScene));
    return s ? s->room() : nullptr;
  }
  size_t praises() {
    size_t n = 0;
    for (auto& p : h.audio().plays()) n += kPraise.count(p.name);
    return n;
  }
  static std::shared_ptr<GoodsObject> toy(GoodsLearn* c, int toyId) {
    for (auto& t : c->cupboard()->toys())
      if (t->toyId == toyId) return t;
    return nullptr;
  }
  static std::shared_ptr<GoodsObject> asked(GoodsLearn* c) { return toy(c, c->cupboard()->getFirstQIndex()); }
  static std::shared_ptr<GoodsObject> another(GoodsLearn* c) {
    for (auto& t : c->cupboard()->toys())
      if (t->toyId != c->cupboard()->getFirstQIndex() && t->isVisible) return t;
    return nullptr;
  }
  // The drop target in content units.
  static engine::Point target(GoodsLearn* c) { return c->cupboard()->getCurrQImage()->localToContent(0, 0); }
  // Picks the toy up at its centre, moves it to a content point and lets go there, without
  // running the clock.
  void drag(const GoodsObject& t, engine::Point to) {
    const engine::Point from = t.localToContent(0, 0);
    h.engine->touch().inject(engine::TouchEvent::Began, from.x, from.y);
    h.engine->touch().inject(engine::TouchEvent::Moved, (from.x + to.x) / 2, (from.y + to.y) / 2);
    h.engine->touch().inject(engine::TouchEvent::Moved, to.x, to.y);
    h.engine->touch().inject(engine::TouchEvent::Ended, to.x, to.y);
  }
  void dragAskedHome(GoodsLearn* c) { drag(*asked(c), target(c)); }
};

}  // namespace

TEST(ToysRoom, TheIntroTimelineTheRightDropAndALaterRound) {
  Fixture f(3);
  GoodsLearn* c = f.open();
  ASSERT_NE(c, nullptr);
  engine::Runtime& rt = f.h.engine->runtime();
  const engine::Ms t0 = rt.now();
  auto& toys = c->cupboard()->toys();
  ASSERT_EQ(toys.size(), 9u);
  // Toy k starts to grow 500 + 300 k - 1 ms after the start, as "pop_2" sounds. Timers are
  // exact, so each pop is heard on its millisecond.
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(testing::Message() << "toy " << k);
    const engine::Ms at = t0 + 500 + 300 * k - 1;
    while (rt.now() < at - 1) f.h.advance(1);
    EXPECT_EQ(f.plays(kPop), static_cast<size_t>(k - 1));
    EXPECT_FLOAT_EQ(toys[static_cast<size_t>(k - 1)]->xScale, 0.01f);
    // No drag before the gate opens: the toys take no touch and say nothing.
    const size_t plays = f.h.audio().plays().size();
    f.dragAskedHome(c);
    EXPECT_EQ(f.h.audio().plays().size(), plays);
    f.h.advance(1);
    EXPECT_EQ(f.plays(kPop), static_cast<size_t>(k));
  }
  EXPECT_FALSE(c->bubble()->alpha > 0);
  // The ninth has grown 240 ms after its start (to the frame): the second instruction, the
  // bubble's pop and its growth; the gate opens 4500 ms after that, not when the bubble has grown.
  const engine::Ms grownAt = f.msUntil([&] { return f.plays(kDragWhich) == 1; }, 400);
  ASSERT_GE(grownAt, 0);
  EXPECT_NEAR(static_cast<double>(grownAt), 240, 34);
  const engine::Ms secondInstruction = rt.now();
  EXPECT_EQ(f.plays(kBubblePop), 1u);
  EXPECT_FLOAT_EQ(c->bubble()->alpha, 1);
  f.h.advance(400);
  EXPECT_FLOAT_EQ(c->bubble()->xScale, 1);
  EXPECT_FALSE(c->cupboard()->goodsTouchOpen());
  const engine::Ms gate = f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }, 6000);
  ASSERT_GE(gate, 0);
  EXPECT_EQ(rt.now() - secondInstruction, 4500);
  EXPECT_EQ(f.praises(), 0u);

  // A right drop: "eye_blink" and the glide onto the target, the gate shut; 10 ms after the
  // arrival a burst of 100 confetti; when it ends "correct", the toy gone, the bubble shrinking,
  // and the round reported once it has shrunk.
  auto right = Fixture::asked(c);
  f.dragAskedHome(c);
  EXPECT_EQ(f.plays(kBlink), 1u);
  EXPECT_FALSE(c->cupboard()->goodsTouchOpen());
  ASSERT_GE(f.msUntil([&] { return !c->cupboard()->confetti()->particles().empty(); }, 400), 0);
  EXPECT_EQ(c->cupboard()->confetti()->particles().size(), 100u);
  EXPECT_NEAR(right->x, c->cupboard()->getCurrQImage()->x, 1e-3);
  EXPECT_NEAR(right->y, c->cupboard()->getCurrQImage()->y, 1e-3);
  EXPECT_FLOAT_EQ(right->xScale, 1);
  ASSERT_GE(f.msUntil([&] { return f.plays(kCorrect) == 1; }, 3000), 0);
  EXPECT_FALSE(right->isVisible);
  EXPECT_FLOAT_EQ(c->bubble()->alpha, 0);
  const engine::Ms shrunk = f.msUntil([&] { return c->roundsReported() == 1; }, 1000);
  EXPECT_NEAR(static_cast<double>(shrunk), 500, 34);

  // The next round: the next question 1000 ms after its start, the bubble grown 320 ms later
  // (to the frame), and the gate open then; no second intro.
  const engine::Ms next = rt.now();
  EXPECT_EQ(c->cupboard()->questionNumber(), 1);
  ASSERT_GE(f.msUntil([&] { return c->cupboard()->questionNumber() == 2; }, 1500), 0);
  EXPECT_EQ(rt.now() - next, 1000);
  EXPECT_EQ(f.plays(kBubblePop), 2u);
  EXPECT_EQ(c->bubble()->question(), c->cupboard()->getFirstQIndex());
  const engine::Ms opened = f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }, 1000);
  EXPECT_NEAR(static_cast<double>(opened), 320, 34);
  EXPECT_EQ(f.plays(kWelcome), 1u);
  EXPECT_EQ(f.plays(kDragWhich), 1u);
}

TEST(ToysRoom, ThePuffOverTheChildIsHalfSizeAndGoneAt450MsBeforeItsPassRepeats) {
  Fixture f(3);
  GoodsLearn* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
  f.dragAskedHome(c);
  EXPECT_EQ(c->cupboard()->smoke(), nullptr);
  ASSERT_GE(f.msUntil([&] { return f.plays(kCorrect) == 1; }, 3000), 0);
  // It starts with "correct", on top of the cupboard, at (child x - 50, -child y), 500 x 500 at
  // scale 0.5, on its first frame.
  engine::SpritePtr puff = c->cupboard()->smoke();
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(c->cupboard()->children().back(), puff);
  EXPECT_FLOAT_EQ(puff->x, c->cupboard()->getKidPosition()->x - 50);
  EXPECT_FLOAT_EQ(puff->y, -c->cupboard()->getKidPosition()->y);
  EXPECT_FLOAT_EQ(puff->xScale, 0.5f);
  EXPECT_FLOAT_EQ(puff->width(), 500);
  EXPECT_FLOAT_EQ(puff->height(), 500);
  EXPECT_TRUE(puff->isPlaying());
  EXPECT_EQ(puff->frame(), 1);
  EXPECT_NE(f.h.find("smoke"), nullptr);
  int loops = 0, lastFrame = 1;
  puff->addSpriteListener([&](const engine::SpriteEvent& e) {
    loops += e.phase == "loop";
    lastFrame = std::max(lastFrame, e.frame);
  });
  f.h.advance(449);
  EXPECT_FALSE(puff->removed());
  EXPECT_GE(lastFrame, 8);
  f.h.advance(1);
  EXPECT_TRUE(puff->removed());
  EXPECT_FALSE(puff->isPlaying());
  EXPECT_EQ(c->cupboard()->smoke(), nullptr);
  EXPECT_EQ(loops, 0);
  EXPECT_EQ(f.h.find("smoke"), nullptr);
}

TEST(ToysRoom, AStopWhileThePuffPlaysRemovesItAtOnce) {
  Fixture f(3);
  GoodsLearn* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
  f.dragAskedHome(c);
  ASSERT_GE(f.msUntil([&] { return f.plays(kCorrect) == 1; }, 3000), 0);
  f.h.advance(100);
  engine::SpritePtr puff = c->cupboard()->smoke();
  ASSERT_NE(puff, nullptr);
  f.stopAndExpectSilence(*c);
  EXPECT_TRUE(puff->removed());
  EXPECT_EQ(c->cupboard()->smoke(), nullptr);
}

TEST(ToysRoom, TheDropRuleTakesOnlyTheAskedToyStrictlyWithinSeventyFive) {
  struct Case {
    const char* what;
    bool askedToy;
    float dx, dy;  // from the target, content units
    bool right;
  };
  const float e = 0.01f;
  const Case cases[] = {
      {"on the target", true, 0, 0, true},
      {"just inside in x", true, 75 - e, 0, true},
      {"just inside in both", true, -(75 - e), 75 - e, true},
      {"exactly 75 in x", true, 75, 0, false},
      {"exactly 75 in y", true, 0, -75, false},
      {"inside in x, out in y", true, 10, 120, false},
      {"another toy on the target", false, 0, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Fixture f(3);
    GoodsLearn* c = f.open();
    ASSERT_NE(c, nullptr);
    ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
    auto t = k.askedToy ? Fixture::asked(c) : Fixture::another(c);
    ASSERT_NE(t, nullptr);
    const engine::Point to = Fixture::target(c);
    const float shelfX = t->startX, shelfY = t->startY;
    f.drag(*t, {to.x + k.dx, to.y + k.dy});
    EXPECT_FALSE(c->cupboard()->goodsTouchOpen());
    EXPECT_EQ(f.plays(kBlink), k.right ? 1u : 0u);
    EXPECT_EQ(f.plays(kWrong), k.right ? 0u : 1u);
    if (k.right) {
      ASSERT_GE(f.msUntil([&] { return c->roundsReported() == 1; }, 4000), 0);
      continue;
    }
    // Back to its shelf place in 160 ms (to the frame) at its rest size; then the gate opens.
    const engine::Ms back = f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }, 400);
    EXPECT_NEAR(static_cast<double>(back), 160, 34);
    EXPECT_NEAR(t->x, shelfX, 1e-3);
    EXPECT_NEAR(t->y, shelfY, 1e-3);
    EXPECT_FLOAT_EQ(t->xScale, 1);
    EXPECT_TRUE(t->isVisible);
    f.h.advance(3000);
    EXPECT_EQ(c->roundsReported(), 0);
  }
}

TEST(ToysRoom, ShelfChildBubbleAndTargetLieWhereTheRoomPutsThem) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Fixture f(3);
    f.h.s().utility->seed(seed);
    GoodsLearn* c = f.open();
    ASSERT_NE(c, nullptr);
    const float w = f.h.s().geometry._w;
    RandomGoodsInCupBoard& cb = *c->cupboard();
    EXPECT_FLOAT_EQ(cb.shelf()->x, 0.3f * w);
    EXPECT_FLOAT_EQ(cb.shelf()->y, 0);
    EXPECT_FLOAT_EQ(cb.getKidPosition()->x, 0.3f * w - 370);
    EXPECT_FLOAT_EQ(cb.getKidPosition()->y, 133);
    const float xs[3] = {-175, 1 + 2.0f / 3, 178 + 1.0f / 3};
    const float ys[3] = {-18, 160, -183};
    std::set<int> ids;
    ASSERT_EQ(cb.toys().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
      const GoodsObject& t = *cb.toys()[i];
      EXPECT_NEAR(t.x, 0.3f * w + xs[i % 3], 1e-3) << "draw " << i + 1;
      EXPECT_FLOAT_EQ(t.y, ys[i / 3]) << "draw " << i + 1;
      EXPECT_FLOAT_EQ(t.startX, t.x);
      EXPECT_FLOAT_EQ(t.startY, t.y);
      EXPECT_EQ(t.id, "toy_" + c->data()->at(t.toyId).stem());
      ids.insert(t.toyId);
    }
    EXPECT_EQ(ids.size(), 9u);
    // The question order asks each toy of the shelf once.
    EXPECT_EQ(std::set<int>(cb.questionOrder().begin(), cb.questionOrder().end()), ids);
    ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
    // The bubble's corner, the bubble picture's centre and the target, in the controller's frame.
    const engine::Point anchor = cb.bubbleAnchor();
    EXPECT_FLOAT_EQ(anchor.x, 0.3f * w - 320);
    EXPECT_FLOAT_EQ(anchor.y, -33.25f);
    EXPECT_FLOAT_EQ(c->bubble()->x, anchor.x);
    EXPECT_FLOAT_EQ(c->bubble()->y, anchor.y);
    const engine::Point centre = c->contentToLocal(testsupport::centre(*c->bubble()->bubble()).x,
                                                   testsupport::centre(*c->bubble()->bubble()).y);
    EXPECT_NEAR(centre.x, 0.3f * w - 370 - 69, 1e-3);
    EXPECT_NEAR(centre.y, -125.25f, 1e-3);
    const float factor = c->data()->at(cb.getFirstQIndex()).bubbleYFactor;
    EXPECT_FLOAT_EQ(cb.getCurrQImage()->x, 0.3f * w - 370 - 69);
    EXPECT_FLOAT_EQ(cb.getCurrQImage()->y, -133 + factor + 8);
    // The silhouette of the asked toy, black at 0.3, is the one shown.
    const std::string stem = c->data()->at(cb.getFirstQIndex()).stem();
    engine::DisplayObject* sil = f.h.find("silhouette_" + stem);
    ASSERT_NE(sil, nullptr);
    EXPECT_FLOAT_EQ(sil->alpha, 0.3f);
    EXPECT_EQ(static_cast<engine::Image*>(sil)->tint.get().r, 0);
  }
}

TEST(ToysRoom, EveryLevelWonByDraggingTheAskedToyThenTheMenu) {
  for (int levels : {1, 5}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Fixture f(levels);
    GoodsLearn* c = f.open();
    ASSERT_NE(c, nullptr);
    std::set<int> asked;
    for (int round = 1; round <= levels; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
      if (round == 1) {
        EXPECT_EQ(f.praises(), 0u);
      }
      const int id = c->cupboard()->getFirstQIndex();
      EXPECT_TRUE(asked.insert(id).second) << "asked twice";
      // A wrong toy first, then the asked one.
      f.drag(*Fixture::another(c), Fixture::target(c));
      ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }, 400), 0);
      f.dragAskedHome(c);
      if (round == levels) break;
      ASSERT_GE(f.msUntil([&] { return c->roundsReported() == round; }), 0);
      // Every toy answered so far stays hidden where it was dropped.
      for (int a : asked) EXPECT_FALSE(Fixture::toy(c, a)->isVisible);
    }
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu", 15000));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
    EXPECT_EQ(f.plays(kWelcome), 1u);
  }
}

TEST(ToysRoom, PastTheNinthQuestionANewShelfIsDealtAndItsFirstToyAsked) {
  Fixture f(12);
  GoodsLearn* c = f.open();
  ASSERT_NE(c, nullptr);
  std::vector<int> firstShelf;
  for (auto& t : c->cupboard()->toys()) firstShelf.push_back(t->toyId);
  for (int round = 1; round <= 9; ++round) {
    ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0) << "round " << round;
    f.dragAskedHome(c);
    ASSERT_GE(f.msUntil([&] { return c->roundsReported() == round; }), 0) << "round " << round;
  }
  EXPECT_EQ(f.plays(kPop), 9u);
  // Round ten: nine new toys pop in, all shown, and the first of the new order is asked.
  ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
  EXPECT_EQ(f.plays(kPop), 18u);
  ASSERT_EQ(c->cupboard()->toys().size(), 9u);
  for (auto& t : c->cupboard()->toys()) {
    EXPECT_TRUE(t->isVisible);
    EXPECT_FLOAT_EQ(t->xScale, 1);
  }
  EXPECT_EQ(c->cupboard()->questionNumber(), 1);
  EXPECT_EQ(c->cupboard()->getFirstQIndex(), c->cupboard()->questionOrder()[0]);
  EXPECT_EQ(c->bubble()->question(), c->cupboard()->getFirstQIndex());
  EXPECT_NE(f.h.find("silhouette_" + c->data()->at(c->cupboard()->getFirstQIndex()).stem()), nullptr);
  for (int round = 10; round <= 12; ++round) {
    ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0) << "round " << round;
    f.dragAskedHome(c);
    if (round == 12) break;
    ASSERT_GE(f.msUntil([&] { return c->roundsReported() == round; }), 0) << "round " << round;
  }
  EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu", 15000));
}

TEST(ToysRoom, PraiseComesInAboutHalfTheLaterRoundsAndNeverBeforeTheFirst) {
  size_t rounds = 0, praised = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    Fixture f(5);
    f.h.s().utility->seed(seed);
    GoodsLearn* c = f.open();
    ASSERT_NE(c, nullptr);
    for (int round = 1; round <= 4; ++round) {
      ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
      if (round == 1) {
        EXPECT_EQ(f.praises(), 0u);
      }
      f.dragAskedHome(c);
      ASSERT_GE(f.msUntil([&] { return c->roundsReported() == round; }), 0);
    }
    f.h.advance(200);
    rounds += 4;
    praised += f.praises();
  }
  EXPECT_GT(praised, rounds / 5);
  EXPECT_LT(praised, rounds * 4 / 5);
}

TEST(ToysRoom, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  // Moments: ms from the start, or ms after the first round's right drop.
  struct Moment {
    bool afterRightDrop;
    engine::Ms after;
  };
  const Moment moments[] = {{false, 0},    {false, 400}, {false, 1200}, {false, 3300}, {false, 3500},
                            {false, 6000}, {true, 0},    {true, 100},   {true, 205},   {true, 800},
                            {true, 1500},  {true, 2300}, {true, 2700},  {true, 3600}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << (m.afterRightDrop ? "after the right drop " : "from the start ")
                                    << m.after);
    Fixture f(3);
    GoodsLearn* c = f.open();
    ASSERT_NE(c, nullptr);
    if (m.afterRightDrop) {
      ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
      f.dragAskedHome(c);
    }
    f.h.advance(m.after);
    f.stopAndExpectSilence(*c);
    EXPECT_FALSE(c->cupboard()->goodsTouchOpen());
    EXPECT_EQ(f.h.scene(), kScene);
  }
}

TEST(ToysRoom, HomeDuringTheRewardLeavesAtOnceWithNoRoundReported) {
  Fixture f(3);
  GoodsLearn* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_GE(f.msUntil([&] { return c->cupboard()->goodsTouchOpen(); }), 0);
  f.dragAskedHome(c);
  f.h.advance(300);
  ASSERT_TRUE(f.h.tap("home"));
  EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu", 3000));
  EXPECT_EQ(f.plays(kCorrect), 0u);
  EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
}

TEST(ToysRoom, AToysListThatCannotBeUsedIsNamedAndTheScreenLeavesForTheMenu) {
  const std::string file = "sceneWidgets/ToysRoom/GoodsData.json";
  auto rows = [](int n, const std::string& path = "assets/toys_room/toys_Image/ball.png") {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
      s += std::string(i ? "," : "") + R"({"imgData":{"path":")" + path +
           R"(","width":120,"height":120,"bubbleYFactor":-10}})";
    return s + "]";
  };
  struct Case {
    const char* name;
    std::string content;
    const char* line;  // part of the console line
  };
  const Case cases[] = {
      {"malformed", "[{\"imgData\": ", "not JSON"},
      {"not a list", R"({"toys": []})", "not a list of toys"},
      {"too short for a shelf", rows(8), "8 toys; a shelf deals nine"},
      {"a record without its picture", "[{\"name\": 1}]", "toy 1: no imgData"},
      {"a missing picture", rows(9, "assets/toys_room/toys_Image/kite.png"), "kite.png is missing"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f(3, {{file, k.content}});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(f.h.tapAndSettle("toys_playroom_game"));
    const bool left = f.h.advanceUntilScene("scene.MainScrollMenu", 3000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(left);
    EXPECT_NE(err.find(k.line), std::string::npos) << err;
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
  }
}
