// Green guardians in the real app on the virtual clock: the first and a later round's timeline
// with the recording audio, the drop rule's tolerance and the bins that answer a dragged item,
// where the bins land and that a puff moves nothing, the rounds through the catalogue back to
// the menu by the scripts' drag line, a stop at any moment leaving nothing to fire, sound or
// report, and a table that cannot be used leaving for the menu.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "app/Services.hpp"
#include "app/scene/Fun/GreenGuardiansActivity.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/GreenGuardians/GreenGuardiansContreller.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/utilities.hpp"
#include "support/ActivityFixture.hpp"

using app::DragToTarget;
using app::greenguardians::Basket;
using app::greenguardians::Garbage;
using app::greenguardians::GreenGuardiansContreller;
using engine::TouchEvent;

namespace {

constexpr const char* kScene = "scene.Fun.GreenGuardiansActivity";
const std::string kGreeting = "assets/sounds/instructions/hello_little_cleaner_lets_cleanup_environment.mp3";
const std::string kHowTo = "assets/sounds/instructions/pick_the_trash_and_move_it_to_the_basket.mp3";
const std::string kSwish = "assets/sounds/effect/swish_effect.mp3";
const std::string kPop = "assets/sounds/effect/pop_effect_1.mp3";
const std::string kWrong = "assets/sounds/effect/wrong.mp3";
const std::string kCorrect = "assets/sounds/effect/correct.mp3";
const std::string kExplosion = "assets/sounds/effect/explosion_effect.mp3";

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 3, std::map<std::string, std::string> resources = {})
      : ActivityFixture("fun_adventures_game", {"green_guardians_game"}, levels, std::move(resources)) {}
  GreenGuardiansContreller* open() {
    auto* s = openScene<app::GreenGuardiansActivity>("green_guardians_game", kScene);
    return s ? s->guardians() : nullptr;
  }
  static engine::Point centre(const engine::DisplayObject& o) { return DragToTarget::pictureCentre(o); }
  // Picks the item up at its centre, carries it to `to` (content units) and lets go there.
  void dragItem(const Garbage& item, engine::Point to) {
    const engine::Point from = centre(*item.picture());
    auto& t = h.engine->touch();
    t.inject(TouchEvent::Began, from.x, from.y);
    t.inject(TouchEvent::Moved, (from.x + to.x) / 2, (from.y + to.y) / 2);
    t.inject(TouchEvent::Moved, to.x, to.y);
    t.inject(TouchEvent::Ended, to.x, to.y);
  }
  static Garbage* unsorted(GreenGuardiansContreller* c) {
    for (auto& g : c->garbages())
      if (!g->sorted) return g.get();
    return nullptr;
  }
  static Basket* otherBin(GreenGuardiansContreller* c, const std::string& tag) {
    for (auto& b : c->baskets())
      if (b->tag() != tag) return b.get();
    return nullptr;
  }
};

}  // namespace

// The first round from the greeting: the round dealt 4000 ms later; the items set off at 500
// and 1500 ms with "swish"; once the second has landed the bins set off at 500 and 1500 ms with
// "pop_1"; the how-to instruction once the second bin has landed and the gate 2800 ms after it.
// Touches before then do nothing. A right drop sinks the item in 150 + 450 + 400 ms, then the
// pulse, "correct" and a burst of 100 pieces; its end opens the gate. The second right drop ends
// the round: puffs and "explosion" at 500 and 1500 ms, each bin gone 300 ms after its puff,
// "next_Round" 50 ms after the second. The next round's gate opens as soon as its bins land.
TEST(GreenGuardians, TimelineOfTheFirstAndALaterRound) {
  Fixture f(3);
  // The greeting plays as the screen shows; from then on the clock runs in 1 ms steps.
  ASSERT_TRUE(f.h.tap("green_guardians_game"));
  ASSERT_GE(f.msUntil([&] { return f.plays(kGreeting) == 1; }, 2000), 0);
  auto* scene = dynamic_cast<app::GreenGuardiansActivity*>(f.h.scenes().getScene(kScene));
  ASSERT_NE(scene, nullptr);
  GreenGuardiansContreller* c = scene->guardians();
  ASSERT_NE(c, nullptr);
  std::map<std::string, engine::Ms> at;  // event -> ms after the greeting
  struct Event {
    const char* name;
    std::function<bool()> happened;
  };
  const std::vector<Event> events = {
      {"dealt", [&] { return c->garbages().size() == 2; }},
      {"swish 1", [&] { return f.plays(kSwish) >= 1; }},
      {"swish 2", [&] { return f.plays(kSwish) >= 2; }},
      {"items in", [&] { return c->baskets().size() == 2 && c->baskets()[0]->alpha > 0; }},
      {"pop 1", [&] { return f.plays(kPop) >= 1; }},
      {"pop 2", [&] { return f.plays(kPop) >= 2; }},
      {"how-to", [&] { return f.plays(kHowTo) == 1; }},
      {"gate", [&] { return c->touchOpen(); }},
  };
  for (engine::Ms t = 0; t <= 12000 && at.size() < events.size(); ++t) {
    for (const Event& e : events)
      if (!at.count(e.name) && e.happened()) at[e.name] = t;
    // Before the gate opens a drag to the right bin does nothing.
    if (!c->touchOpen() && c->baskets().size() == 2 && t % 500 == 0 && c->baskets()[1]->alpha > 0) {
      Garbage* g = c->garbages()[0].get();
      const size_t plays = f.h.audio().plays().size();
      f.dragItem(*g, Fixture::centre(*c->basketOf(g->tag())->picture()));
      EXPECT_FALSE(g->sorted);
      EXPECT_EQ(f.h.audio().plays().size(), plays);
    }
    f.h.advance(1);
  }
  ASSERT_EQ(at.size(), events.size());
  struct Expect {
    const char* name;
    engine::Ms ms, tolerance;
  };
  // Transitions end on display frames (30 a second), so a chain of them runs up to a frame late
  // per step; timers are exact.
  const Expect first[] = {{"dealt", 4000, 1},
                          {"swish 1", 4500, 1},
                          {"swish 2", 5500, 1},
                          {"items in", 6100, 70},
                          {"how-to", 8000, 140}};
  for (const Expect& e : first) EXPECT_NEAR(static_cast<double>(at[e.name]), e.ms, e.tolerance) << e.name;
  EXPECT_EQ(at["pop 1"] - at["items in"], 500);
  EXPECT_EQ(at["pop 2"] - at["items in"], 1500);
  EXPECT_EQ(at["gate"] - at["how-to"], GreenGuardiansContreller::kFirstGate);
  EXPECT_EQ(f.plays(kGreeting), 1u);

  // The bins stand with their base 0.55 of their height below the centre, the items on their lanes.
  const app::Geometry& g = f.h.s().geometry;
  std::set<float> binX, itemX;
  for (auto& b : c->baskets()) {
    EXPECT_FLOAT_EQ(b->y, 121.55f);
    EXPECT_NEAR(Fixture::centre(*b->picture()).y, g._h + 11.05f, 0.01);
    EXPECT_FLOAT_EQ(b->sign()->y - b->picture()->y, 30);
    binX.insert(b->x);
  }
  for (auto& i : c->garbages()) {
    EXPECT_FLOAT_EQ(i->y, 0.7f * g._h);
    itemX.insert(i->x);
  }
  EXPECT_EQ(binX, (std::set<float>{-0.25f * g._w, 0.25f * g._w}));
  EXPECT_EQ(itemX, binX);
  EXPECT_NE(c->baskets()[0]->tag(), c->baskets()[1]->tag());

  // A right drop.
  for (int drop = 1; drop <= 2; ++drop) {
    SCOPED_TRACE(testing::Message() << "right drop " << drop);
    Garbage* item = Fixture::unsorted(c);
    ASSERT_NE(item, nullptr);
    auto bin = c->basketOf(item->tag());
    f.dragItem(*item, Fixture::centre(*bin->picture()));
    ASSERT_TRUE(item->sorted);
    EXPECT_FALSE(c->touchOpen());
    ASSERT_EQ(c->containers().size(), static_cast<size_t>(drop));
    auto clip = c->containers().back();
    EXPECT_FLOAT_EQ(clip->x, bin->x);
    EXPECT_FLOAT_EQ(clip->y, 0.25f * bin->y);
    EXPECT_EQ(clip->width(), 195);
    EXPECT_EQ(clip->height(), 221);
    EXPECT_EQ(item->parent(), clip.get());
    EXPECT_EQ(item->x, 0);
    EXPECT_EQ(item->y, 0);
    const size_t correct = f.plays(kCorrect);
    f.h.advance(140);
    EXPECT_FLOAT_EQ(clip->y, 0.25f * bin->y);  // the window waits 150 ms
    // The item rises to -0.25 of its height as the window rises, then falls.
    float top = item->y;
    for (int ms = 0; ms < 500; ++ms) {
      f.h.advance(1);
      top = std::min(top, static_cast<float>(item->y));
    }
    EXPECT_FLOAT_EQ(clip->y, GreenGuardiansContreller::kContainerTop);  // + 640: risen
    EXPECT_NEAR(top, -37.5f, 0.01);
    EXPECT_TRUE(item->isVisible);
    ASSERT_GE(f.msUntil([&] { return f.plays(kCorrect) > correct; }, 500), 0);
    EXPECT_FALSE(item->isVisible);  // sunk: hidden from dumps and scripts
    EXPECT_NEAR(item->y, bin->y + 75, 0.01);
    EXPECT_EQ(c->confetti()->particles().size(), 100u * drop);
    f.h.advance(150);
    EXPECT_GT(bin->xScale, 1.05f);  // the pulse
    EXPECT_FALSE(c->touchOpen());
    if (drop == 1) {
      ASSERT_GE(f.msUntil([&] { return c->touchOpen(); }, 3000), 0);
    }
  }
  // The round's end.
  ASSERT_GE(f.msUntil([&] { return c->baskets()[0]->smoke() != nullptr; }, 3000), 0);
  const engine::Ms firstPuff = 0;
  EXPECT_EQ(f.plays(kExplosion), 1u);
  EXPECT_FLOAT_EQ(c->baskets()[0]->smoke()->xScale, 0.6f);
  struct Row {
    engine::Ms at;  // after the first puff
    float alpha1, alpha2;
    bool puff2;
    size_t explosions;
    int reported;
  };
  const Row rows[] = {{299, 1, 1, false, 1, 0}, {300, 0, 1, false, 1, 0}, {999, 0, 1, false, 1, 0},
                      {1000, 0, 1, true, 2, 0}, {1299, 0, 1, true, 2, 0}, {1300, 0, 0, true, 2, 0},
                      {1349, 0, 0, true, 2, 0}, {1350, 0, 0, false, 2, 1}};
  engine::Ms now = firstPuff;
  auto bins = c->baskets();  // held: the round's end lets them go
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "+" << r.at << " ms after the first puff");
    f.h.advance(r.at - now);
    now = r.at;
    EXPECT_EQ(bins[0]->alpha, r.alpha1);
    EXPECT_EQ(bins[1]->alpha, r.alpha2);
    if (r.reported == 0) {
      EXPECT_EQ(bins[1]->smoke() != nullptr, r.puff2);
    }
    EXPECT_EQ(f.plays(kExplosion), r.explosions);
    EXPECT_EQ(c->roundsReported(), r.reported);
  }
  EXPECT_FALSE(c->touchOpen());

  // Round 2: the gate opens as soon as the second bin lands, without the how-to instruction.
  ASSERT_GE(f.msUntil([&] { return f.plays(kPop) == 4; }, 5000), 0);
  EXPECT_FALSE(c->touchOpen());
  const engine::Ms open = f.msUntil([&] { return c->touchOpen(); }, 2000);
  EXPECT_NEAR(static_cast<double>(open), 400, 70);
  EXPECT_EQ(f.plays(kHowTo), 1u);
}

// The drop rule, one table: strictly within 100 of the own bin's centre in both axes is right;
// exactly 100 in either axis, or the other bin, is wrong. A wrong item says "wrong", flies back
// in 200 ms and then the gate opens; while an item is dragged only its own bin grows.
TEST(GreenGuardians, ToleranceTableAndTheBinsThatAnswer) {
  Fixture f(6);
  GreenGuardiansContreller* c = f.open();
  ASSERT_NE(c, nullptr);
  struct Case {
    const char* name;
    float dx, dy;
    bool otherBin, right;
  };
  const Case cases[] = {
      {"x at the tolerance", 100, 0, false, false},
      {"y at the tolerance", 0, -100, false, false},
      {"both at the tolerance", -100, 100, false, false},
      {"within x, not y", 50, 130, false, false},
      {"the other bin", 0, 0, true, false},
      {"x just inside", 99.5f, 0, false, true},
      {"y just inside", 0, 99.5f, false, true},
      {"both just inside", -99.5f, -99.5f, false, true},
      {"the centre", 0, 0, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_GE(f.msUntil([&] { return c->touchOpen(); }, 20000), 0);
    Garbage* item = Fixture::unsorted(c);
    ASSERT_NE(item, nullptr);
    Basket* own = c->basketOf(item->tag()).get();
    Basket* other = Fixture::otherBin(c, item->tag());
    const engine::Point home{item->x, item->y};
    const engine::Point aim = Fixture::centre(*(k.otherBin ? other : own)->picture());
    const engine::Point to{aim.x + k.dx, aim.y + k.dy};
    // Carried over the bins: only its own bin grows, and only within the tolerance.
    const engine::Point from = Fixture::centre(*item->picture());
    auto& t = f.h.engine->touch();
    t.inject(TouchEvent::Began, from.x, from.y);
    EXPECT_FLOAT_EQ(item->xScale, 1.2f);
    const engine::Point ownCentre = Fixture::centre(*own->picture());
    t.inject(TouchEvent::Moved, ownCentre.x, ownCentre.y);
    EXPECT_FLOAT_EQ(own->xScale, 1.1f);
    EXPECT_FLOAT_EQ(other->xScale, 1);
    const engine::Point otherCentre = Fixture::centre(*other->picture());
    t.inject(TouchEvent::Moved, otherCentre.x, otherCentre.y);
    EXPECT_FLOAT_EQ(own->xScale, 1);
    EXPECT_FLOAT_EQ(other->xScale, 1);
    t.inject(TouchEvent::Moved, to.x, to.y);
    EXPECT_FLOAT_EQ(own->xScale, k.right ? 1.1f : 1);
    const size_t wrong = f.plays(kWrong);
    t.inject(TouchEvent::Ended, to.x, to.y);
    EXPECT_FLOAT_EQ(own->xScale, 1);
    EXPECT_FLOAT_EQ(item->xScale, 1);
    EXPECT_EQ(item->sorted, k.right);
    EXPECT_FALSE(c->touchOpen());
    if (!k.right) {
      EXPECT_EQ(f.plays(kWrong), wrong + 1);
      f.h.advance(190);
      EXPECT_FALSE(c->touchOpen());
      f.h.advance(50);
      EXPECT_TRUE(c->touchOpen());
      EXPECT_FLOAT_EQ(item->x, home.x);
      EXPECT_FLOAT_EQ(item->y, home.y);
    } else {
      EXPECT_EQ(f.plays(kWrong), wrong);
    }
  }
}

// Over many draws the two types of a round differ, each item matches one of the bins, and each
// bin's picture and sign are its type's.
TEST(GreenGuardians, EveryRoundDrawsTwoDifferentTypesWithTheirOwnBinsAndItems) {
  Fixture f(1);
  GreenGuardiansContreller* c = f.open();
  ASSERT_NE(c, nullptr);
  std::set<std::pair<std::string, std::string>> pairs;
  std::set<std::string> items;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    f.h.s().utility->seed(seed);
    c->getGarbageImage();
    ASSERT_EQ(c->baskets().size(), 2u);
    ASSERT_EQ(c->garbages().size(), 2u);
    const auto& d = c->data();
    for (size_t i = 0; i < 2; ++i) {
      const std::string& type = c->baskets()[i]->tag();
      EXPECT_EQ(c->garbages()[i]->tag(), type);
      EXPECT_EQ(c->baskets()[i]->id, "bin_" + type);
      EXPECT_EQ(c->garbages()[i]->id, "item_" + type);
      const size_t pos = static_cast<size_t>(std::find(d.garbageTypes.begin(), d.garbageTypes.end(), type) -
                                             d.garbageTypes.begin());
      EXPECT_EQ(c->baskets()[i]->picture()->name(), d.baskets[pos].path);
      EXPECT_EQ(c->baskets()[i]->sign()->name(), d.garbageBasketIndicators.at(type).path);
      items.insert(c->garbages()[i]->picture()->name());
    }
    ASSERT_NE(c->baskets()[0]->tag(), c->baskets()[1]->tag()) << "seed " << seed;
    pairs.insert({c->baskets()[0]->tag(), c->baskets()[1]->tag()});
  }
  EXPECT_EQ(pairs.size(), 30u);  // every ordered pair of the six types
  EXPECT_EQ(items.size(), 30u);  // and every item
}

// The puff sits on the bucket's centre and moves neither the bin nor its sign; a bin's stop
// removes it at once.
TEST(GreenGuardians, APuffMovesNothingAndStopRemovesIt) {
  Fixture f(1);
  GreenGuardiansContreller* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_GE(f.msUntil([&] { return c->touchOpen(); }), 0);
  auto bin = c->baskets()[0];
  const engine::Point bucket = Fixture::centre(*bin->picture()), sign = Fixture::centre(*bin->sign());
  const float x = bin->x, y = bin->y;
  bin->smokeAnimOnRightAnswer();
  ASSERT_NE(bin->smoke(), nullptr);
  EXPECT_TRUE(bin->smoke()->isPlaying());
  const engine::Point puff = Fixture::centre(*bin->smoke());
  EXPECT_NEAR(puff.x, bucket.x, 0.01);
  EXPECT_NEAR(puff.y, bucket.y, 0.01);
  EXPECT_EQ(x, bin->x);
  EXPECT_EQ(y, bin->y);
  for (auto [before, o] : {std::pair{bucket, bin->picture().get()}, std::pair{sign, bin->sign().get()}}) {
    EXPECT_NEAR(Fixture::centre(*o).x, before.x, 0.01);
    EXPECT_NEAR(Fixture::centre(*o).y, before.y, 0.01);
  }
  f.h.advance(599);
  EXPECT_NE(bin->smoke(), nullptr);
  f.h.advance(2);
  EXPECT_EQ(bin->smoke(), nullptr);  // 600 ms after it started
  EXPECT_NEAR(Fixture::centre(*bin->picture()).y, bucket.y, 0.01);

  bin->smokeAnimOnRightAnswer(400);
  engine::SpritePtr s = bin->smoke();  // held, to see where it went
  ASSERT_NE(s, nullptr);
  bin->stop();
  EXPECT_EQ(bin->smoke(), nullptr);
  EXPECT_EQ(s->parent(), nullptr);
}

TEST(GreenGuardians, EveryLevelPlayedByTheScriptsDragLineThenTheMenu) {
  for (int levels : {1, 3}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Fixture f(levels);
    GreenGuardiansContreller* c = f.open();
    ASSERT_NE(c, nullptr);
    for (int round = 1; round <= levels; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      for (int item = 1; item <= 2; ++item) {
        ASSERT_GE(f.msUntil([&] { return c->touchOpen(); }, 20000), 0);
        // A sunk item is hidden, so the line picks the next one.
        EXPECT_EQ(f.runPrinting("dragid item_(\\w+) bin_$1 400"), "");
        EXPECT_EQ(c->sortedCount() + 1, item) << "dragged before the burst ends";
        ASSERT_GE(f.msUntil([&] { return c->touchOpen() || c->roundsReported() == round; }, 5000), 0);
      }
      EXPECT_EQ(c->roundsReported(), round);
    }
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu"));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
    EXPECT_EQ(f.plays(kHowTo), 1u);
    EXPECT_EQ(f.plays(kCorrect), 2u * levels);
    EXPECT_EQ(f.plays(kWrong), 0u);
  }
}

TEST(GreenGuardians, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  // Moments: ms from the greeting, or ms after the round's first right drop.
  struct Moment {
    bool afterRightDrop;
    engine::Ms after;
  };
  const Moment moments[] = {{false, 0},    {false, 3999}, {false, 4700}, {false, 6300}, {false, 7000},
                            {false, 9000}, {true, 0},     {true, 300},   {true, 800},   {true, 1100},
                            {true, 2500},  {true, 4000},  {true, 4600},  {true, 5300}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << (m.afterRightDrop ? "after a right drop " : "from the greeting ")
                                    << m.after);
    Fixture f(3);
    GreenGuardiansContreller* c = f.open();
    ASSERT_NE(c, nullptr);
    ASSERT_GE(f.msUntil([&] { return f.plays(kGreeting) == 1; }), 0);
    if (m.afterRightDrop) {
      // Both items in, so the later moments reach the puffs.
      for (int k = 0; k < 2; ++k) {
        ASSERT_GE(f.msUntil([&] { return c->touchOpen(); }), 0);
        Garbage* item = Fixture::unsorted(c);
        f.dragItem(*item, Fixture::centre(*c->basketOf(item->tag())->picture()));
        if (k == 0) {
          ASSERT_GE(f.msUntil([&] { return c->touchOpen(); }), 0);
        }
      }
    }
    f.h.advance(m.after);
    std::vector<engine::SpritePtr> puffs;  // held, to see where they went
    for (auto& b : c->baskets())
      if (b->smoke()) puffs.push_back(b->smoke());
    f.stopAndExpectSilence(*c);
    for (const auto& p : puffs) EXPECT_EQ(p->parent(), nullptr);  // removed at the stop
    EXPECT_EQ(f.h.scene(), kScene);
  }
}

TEST(GreenGuardians, ATableThatCannotBeUsedIsNamedAndTheScreenLeavesForTheMenu) {
  const std::string file = "sceneWidgets/GreenGuardians/GreenGuardiansData.json";
  const std::string bucket =
      R"({"path":"assets/green_guardian/baskets/green_bucket.png","width":195,"height":221})";
  const std::string sign = R"({"path":"assets/green_guardian/baskets/e_waste.png","width":78,"height":72})";
  const std::string item =
      R"({"path":"assets/green_guardian/waste_assets/e_Waste/bulb.png","width":150,"height":150})";
  const std::string oneType = R"({"garbageTypes":["e_waste"],"baskets":[)" + bucket +
                              R"(],"garbageBasketIndicators":{"e_waste":)" + sign +
                              R"(},"garbageObjects":{"e_waste":[)" + item + "]}}";
  const std::string noSign = R"({"garbageTypes":["e_waste","glass_waste"],"baskets":[)" + bucket + "," +
                             bucket + R"(],"garbageBasketIndicators":{"e_waste":)" + sign +
                             R"(},"garbageObjects":{"e_waste":[)" + item + R"(],"glass_waste":[)" + item +
                             "]}}";
  const std::string missingPicture =
      R"({"garbageTypes":["e_waste","glass_waste"],"baskets":[)" + bucket +
      R"(,{"path":"assets/green_guardian/baskets/no_such_bucket.png","width":195,"height":221}],)"
      R"("garbageBasketIndicators":{"e_waste":)" +
      sign + R"(,"glass_waste":)" + sign + R"(},"garbageObjects":{"e_waste":[)" + item +
      R"(],"glass_waste":[)" + item + "]}}";
  struct Case {
    const char* name;
    std::string content;
    const char* line;
  };
  const Case cases[] = {{"malformed", "{\"garbageTypes\": [", "missing or is not an object"},
                        {"a list", "[1, 2]", "missing or is not an object"},
                        {"no types", R"({"baskets":[]})", "garbageTypes is missing"},
                        {"one type", oneType, "fewer than two types"},
                        {"a type without a sign", noSign, "no sign for glass_waste"},
                        {"a missing picture", missingPicture, "no_such_bucket.png is missing"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f(3, {{file, k.content}});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(f.h.tapAndSettle("green_guardians_game"));
    const bool left = f.h.advanceUntilScene("scene.MainScrollMenu", 8000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(left);
    EXPECT_NE(err.find(k.line), std::string::npos) << err;
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
  }
}
