// The cargo counting on the virtual clock, its controller made on the app's stage as the car
// wash's scene makes it: the slot table, a whole loading counted 1 to n by dragging items into
// slots by id, which free slot takes an item, the one end report after its chain of delays, the
// intro chain, and a stop that leaves nothing behind.

#include <gtest/gtest.h>

#include <sstream>

#include "app/Geometry.hpp"
#include "app/Services.hpp"
#include "app/sceneWidgets/DeliveryItems/CargoCaravanController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/headless/Driver.hpp"
#include "support/AppHarness.hpp"

using app::CargoCaravanController;
using app::VanInMarket;

namespace {

constexpr int kInstruction = 2;  // the sound controller's instruction channel

struct Fixture {
  Fixture() {
    h.toMenu();
    h.quietMenu();
  }
  // A controller of n items (the random source is seeded until it draws n), on the stage.
  CargoCaravanController* make(int n, app::ItemDataTable data = {}) {
    for (uint32_t seed = 1; seed < 500; ++seed) {
      h.s().utility->seed(seed);
      auto c = CargoCaravanController::init(
          *h.s().widgets,
          {.round = {.callback = [this](const app::PhaseEvent& e) { reports.push_back(e.phase); }},
           .data = data});
      if (c->totalNum() != n) continue;
      const app::Geometry& g = h.s().geometry;
      c->setPosition(g._w, g._h);
      h.engine->stage().insert(c);
      controller = c;
      return c.get();
    }
    return nullptr;
  }
  // Lets every instruction end as it plays, until the gate opens; false after maxMs.
  bool untilOpen(engine::Ms maxMs = 20000) {
    for (engine::Ms t = 0; t < maxMs; t += 10) {
      if (controller->touchOpen()) return true;
      h.audio().finish(kInstruction);
      h.advance(10);
    }
    return false;
  }
  std::string run(const std::string& line) {
    std::ostringstream out;
    engine::HeadlessDriver d(*h.engine, out);
    return d.runLine(line);
  }
  // Drags the item's picture centre to a content point and lets go.
  void drop(const app::DeliveryObjects& item, engine::Point to) {
    engine::Point at = testsupport::centre(*item.picture());
    auto& t = h.engine->touch();
    t.inject(engine::TouchEvent::Began, at.x, at.y);
    t.inject(engine::TouchEvent::Moved, to.x, to.y);
    t.inject(engine::TouchEvent::Ended, to.x, to.y);
  }
  engine::Point slotCentre(int k) {
    return testsupport::centre(
        *controller->van()->sendDropPositionData().at(static_cast<size_t>(k - 1)).square);
  }
  std::vector<std::string> played(int channel) {
    std::vector<std::string> out;
    for (auto& p : h.audio().plays())
      if (p.channel == channel) out.push_back(p.name);
    return out;
  }
  apptest::Harness h;
  std::shared_ptr<CargoCaravanController> controller;
  std::vector<std::string> reports;
};

}  // namespace

TEST(CargoCounting, SlotsFollowTheRowSplitAndTheirTable) {
  const std::vector<std::vector<float>> table = {
      {-111.33f, -10, 91.33f, -60.67f, 40.67f},
      {-111.33f, -10, 91.33f, -111.33f, -10, 91.33f},
      {-124, -48, 28, 104, -86, -10, 66},
      {-124, -48, 28, 104, -124, -48, 28, 104},
      {-131.6f, -70.8f, -10, 50.8f, 111.6f, -101.2f, -40.4f, 20.4f, 81.2f}};
  for (int n = 5; n <= 9; ++n) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    std::vector<float> xs = VanInMarket::slotXs(n);
    const auto& want = table[static_cast<size_t>(n - 5)];
    ASSERT_EQ(xs.size(), want.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], want[i], 0.01) << "slot " << i + 1;
    auto [t, b] = VanInMarket::rows(n);
    EXPECT_EQ(t + b, n);
    EXPECT_EQ(t - b, n % 2);
  }
  EXPECT_NEAR(VanInMarket::kTopBase, -19.305, 0.001);
  EXPECT_NEAR(VanInMarket::kBottomBase, 73.655, 0.001);
}

TEST(CargoCounting, EveryItemLoadedShowsAndSpeaksTheNextCountAndTheVanLeavesOnce) {
  for (int n : {5, 9}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    Fixture f;
    CargoCaravanController* c = f.make(n);
    ASSERT_NE(c, nullptr);
    f.h.audio().clear();
    c->start();
    ASSERT_TRUE(f.untilOpen());
    // The intro chain spoke its three instructions, the item's name between the other two.
    auto intro = f.played(kInstruction);
    ASSERT_EQ(intro.size(), 3u);
    EXPECT_EQ(intro[0], "assets/sounds/instructions/deliver_items.mp3");
    EXPECT_EQ(intro[2], "assets/sounds/instructions/start_loading.mp3");
    EXPECT_NE(intro[1].find(c->record().voiceKey), std::string::npos);
    EXPECT_EQ(c->queue().size(), static_cast<size_t>(n - 3));
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(testing::Message() << "item " << k);
      ASSERT_EQ(c->runningCount(), k);
      ASSERT_EQ(f.run("dragid item_" + std::to_string(k) + " slot_" + std::to_string(k) + " 600"), "");
      EXPECT_FALSE(c->items()[static_cast<size_t>(k - 1)]->isVisible);
      EXPECT_EQ(c->van()->loaded().size(), static_cast<size_t>(k));
      EXPECT_TRUE(c->numbers()[static_cast<size_t>(k - 1)]->isVisible);
      EXPECT_FALSE(c->touchOpen());
      // The board refills after each of the first n - 3 loads.
      EXPECT_EQ(c->queue().size(), static_cast<size_t>(std::max(0, n - 3 - k)));
      if (k == n) break;
      for (engine::Ms t = 0; t < 3000 && !c->touchOpen(); t += 10) f.h.advance(10);
      ASSERT_TRUE(c->touchOpen());
    }
    EXPECT_TRUE(c->van()->isAllItemsPlaced());
    // The report comes 2000 + 1200 + 1300 + 1000 + 5200 ms after the last release.
    f.h.advance(10600);
    EXPECT_TRUE(f.reports.empty());
    f.h.advance(200);
    EXPECT_EQ(f.reports, std::vector<std::string>{CargoCaravanController::kDone});
    f.h.advance(30000);
    EXPECT_EQ(f.reports.size(), 1u);
    std::vector<std::string> counts;
    for (auto& s : f.played(kInstruction))
      if (s.find("/numbers/") != std::string::npos) counts.push_back(s);
    ASSERT_EQ(counts.size(), static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k)
      EXPECT_EQ(counts[static_cast<size_t>(k - 1)],
                "assets/sounds/numbers/number_" + std::to_string(k) + ".mp3");
    EXPECT_LT(c->van()->x, -f.h.s().geometry._w);
  }
}

TEST(CargoCounting, TheEarlierFreeSlotInReachTakesTheItemAndATakenSlotRefusesIt) {
  Fixture f;
  CargoCaravanController* c = f.make(6);
  ASSERT_NE(c, nullptr);
  c->start();
  ASSERT_TRUE(f.untilOpen());
  // Slots 1 and 4 share an x and stand 93 units apart: halfway, both are in reach.
  engine::Point a = f.slotCentre(1), b = f.slotCentre(4);
  f.drop(*c->items()[0], {(a.x + b.x) / 2, (a.y + b.y) / 2});
  auto& slots = c->van()->sendDropPositionData();
  EXPECT_FALSE(slots[0].isAvailable);
  EXPECT_TRUE(slots[3].isAvailable);
  for (engine::Ms t = 0; t < 3000 && !c->touchOpen(); t += 10) f.h.advance(10);
  ASSERT_TRUE(c->touchOpen());
  // Right on the taken slot, with no free one in reach: wrong, and back to the board.
  auto item = c->items()[1];
  const float sx = item->x, sy = item->y;
  f.h.audio().clear();
  f.drop(*item, a);
  EXPECT_EQ(f.played(4), std::vector<std::string>{"assets/sounds/effect/wrong.mp3"});
  EXPECT_FALSE(c->touchOpen());
  EXPECT_EQ(c->runningCount(), 2);
  f.h.advance(250);
  EXPECT_FLOAT_EQ(item->x, sx);
  EXPECT_FLOAT_EQ(item->y, sy);
  EXPECT_FLOAT_EQ(item->xScale, app::DeliveryObjects::kRestScale);
  EXPECT_TRUE(c->touchOpen());
  EXPECT_TRUE(item->isVisible);
}

TEST(CargoCounting, TouchesBeforeTheBoardIsFullDoNothing) {
  Fixture f;
  CargoCaravanController* c = f.make(5);
  ASSERT_NE(c, nullptr);
  c->start();
  // The door opens after the chain; the third item grows in 1049 + 300 ms after the board.
  for (engine::Ms t = 0; t < 20000 && !c->items()[0]->isVisible; t += 10) {
    f.h.audio().finish(kInstruction);
    f.h.advance(10);
  }
  f.h.advance(700);
  EXPECT_FALSE(c->touchOpen());
  f.drop(*c->items()[0], f.slotCentre(1));
  EXPECT_TRUE(c->van()->sendDropPositionData()[0].isAvailable);
  EXPECT_TRUE(f.untilOpen(1000));
}

TEST(CargoCounting, TheIntroGoesOnWhenAnInstructionEndsEvenWithoutItsSound) {
  // A record whose voice has no sound still lets the door open.
  app::ItemDataTable data({app::ItemRecord{
      .questionImg = {},
      .answerImg = {.path = "assets/car_wash_activity/delivery_Items/cake.png", .width = 57, .height = 73},
      .tag = "",
      .voiceKey = "no_such_sound",
      .images = {},
      .texts = {}}});
  Fixture f;
  CargoCaravanController* c = f.make(5, data);
  ASSERT_NE(c, nullptr);
  c->start();
  EXPECT_TRUE(f.untilOpen());
  EXPECT_GT(c->board()->y, -f.h.s().geometry._h);  // the board came down
}

TEST(CargoCounting, AStopLeavesNothingToSoundMoveOrReportAndResetsTheCount) {
  // Moments: in the screen change, waiting for the van, in the intro chain, and 300 ms and
  // 1000 ms into the first number animation.
  struct Moment {
    bool loadOne;
    engine::Ms after;
  };
  for (Moment m : {Moment{false, 200}, Moment{false, 3000}, Moment{false, 8200}, Moment{true, 300},
                   Moment{true, 1000}}) {
    SCOPED_TRACE(testing::Message() << m.loadOne << ", " << m.after << " ms");
    Fixture f;
    CargoCaravanController* c = f.make(7);
    ASSERT_NE(c, nullptr);
    c->start();
    if (m.loadOne) {
      ASSERT_TRUE(f.untilOpen());
      ASSERT_EQ(f.run("dragid item_1 slot_1 100"), "");
    }
    f.h.advance(m.after);
    const float doorX = c->van()->door() ? c->van()->door()->x : 0;
    c->stop();
    const size_t plays = f.h.audio().plays().size();
    f.h.audio().finish(kInstruction);
    f.h.advance(60000);
    EXPECT_EQ(f.h.audio().plays().size(), plays);
    EXPECT_TRUE(f.reports.empty());
    EXPECT_EQ(c->runningCount(), 1);
    EXPECT_FALSE(c->touchOpen());
    if (c->van()->door()) {
      EXPECT_FLOAT_EQ(c->van()->door()->x, doorX);
    }
    EXPECT_EQ(f.h.engine->runtime().liveCountsUnder(*c).total(), 0u);
  }
}

TEST(CargoCounting, TheShippedItemsAllHaveTheirPictureAndVoice) {
  Fixture f;
  auto table =
      app::ItemDataTable::load(CargoCaravanController::kData, app::ItemCheck::from(*f.h.s().widgets));
  ASSERT_EQ(table.size(), 10u);  // none dropped for a missing picture or sound
  EXPECT_EQ(table.at(8).voiceKey, "word_present");
  for (int c = 1; c <= 9; ++c)
    EXPECT_TRUE(f.h.files().exists(app::NumberObject::picturePath(c), engine::Folder::Resource)) << c;
}
