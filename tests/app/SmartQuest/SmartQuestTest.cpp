// The bubble quest in the real app on the virtual clock: the round's timeline, the right tap's
// closing of every gate and its 4008 ms to the report, the board's repeat of the name, the tap
// rules of overlapping and closed bubbles, slots and board widths over many seeds, the bird's
// progress along its dots, every level back to the menu, stops at any moment, and lists that
// cannot be used.

#include <gtest/gtest.h>

#include "app/Services.hpp"
#include "app/scene/Fun/SmartQuestActivity.hpp"
#include "app/sceneWidgets/SmartQuest/SmartQuestGame.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/utilities.hpp"
#include "support/ActivityFixture.hpp"
#include "support/AppHarness.hpp"

using app::SmartQuestGame;

namespace {

constexpr const char* kScene = "scene.Fun.SmartQuestActivity";
const std::string kTapOnThe = "assets/sounds/instructions/tap_on_the.mp3";
const std::string kIntro = "assets/sounds/instructions/are_you_ready_to_explore.mp3";
const std::string kTryAgain = "assets/sounds/praise/try_again.mp3";

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5, std::map<std::string, std::string> resources = {})
      : ActivityFixture("fun_adventures_game", {"smart_quest_game"}, levels, std::move(resources)) {}
  SmartQuestGame* open() {
    auto* s = openScene<app::SmartQuestActivity>("smart_quest_game", kScene);
    return s ? s->quest() : nullptr;
  }
  // A touch that begins and ends at a content point, without running the clock.
  void touchAt(engine::Point p, engine::Point end) {
    h.engine->touch().inject(engine::TouchEvent::Began, p.x, p.y);
    h.engine->touch().inject(engine::TouchEvent::Ended, end.x, end.y);
  }
  void tapBubble(SmartQuestGame* c, size_t slot) {
    const engine::Bounds b = c->bubbles()->bubbles()[slot]->body()->contentBounds();
    const engine::Point p{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    touchAt(p, p);
  }
  static size_t rightSlot(SmartQuestGame* c) {
    auto& bs = c->bubbles()->bubbles();
    for (size_t i = 0; i < bs.size(); ++i)
      if (bs[i]->itemIndex() == c->bubbles()->answer()) return i;
    return 0;
  }
  bool bubblesOpen(SmartQuestGame* c) {
    for (auto& b : c->bubbles()->bubbles())
      if (!b->touchOpen()) return false;
    return true;
  }
};

}  // namespace

TEST(SmartQuest, TheRoundTimelineFromTheStart) {
  Fixture f(3);
  SmartQuestGame* c = f.open();
  ASSERT_NE(c, nullptr);
  // The board is built by the 1000 ms appearance timer, which fires on time: T0 is 1000 before.
  EXPECT_EQ(c->board(), nullptr);
  ASSERT_GE(f.msUntil([&] { return c->board() != nullptr; }), 0);
  const engine::Ms t0 = f.h.engine->runtime().now() - 1000;
  EXPECT_EQ(f.plays(kIntro), 1u);
  auto voice = [&] {
    return "assets/sounds/words/" +
           c->data()
               ->items(c->bubbles()->category())[static_cast<size_t>(c->bubbles()->answer() - 1)]
               .voiceKey +
           ".mp3";
  };
  struct Row {
    engine::Ms at;  // after T0
    std::function<bool()> holds;
    const char* what;
  };
  auto& bs = c->bubbles()->bubbles();
  const float boardUp = f.h.s().geometry._h - 102;
  // Transitions end on frames (30 a second), so a chain of them may end up to a frame late at
  // each step; timers are exact. Rows: ms after T0, what holds then.
  const Row rows[] = {
      {1010, [&] { return c->board()->strip()->y > 600; }, "the board is built below"},
      {3000, [&] { return c->board()->strip()->y > 600; }, "the board waits while the bubbles grow"},
      {3870, [&] { return c->board()->strip()->y == boardUp; }, "the board is up"},
      {3990, [&] { return f.plays(kTapOnThe) == 0; }, "no question yet"},
      {4010, [&] { return f.plays(kTapOnThe) == 1 && f.plays(voice()) == 0; }, "tap on the"},
      {4720, [&] { return f.plays(voice()) == 0; }, "not the name yet"},
      {4740, [&] { return f.plays(voice()) == 1; }, "the name"},
      {5450, [&] { return !c->boardOpen() && !f.bubblesOpen(c); }, "gates still closed"},
      {5670, [&] { return c->boardOpen() && f.bubblesOpen(c); }, "both gates open"},
      {8000, [&] { return bs[0]->pulses() == 0; }, "no pulse yet"},
      {8120, [&] { return bs[0]->pulses() == 1; }, "the idle pulse"},
  };
  engine::Ms boardUpAt = -1, boardOpenAt = -1, bubblesOpenAt = -1;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "T0 + " << r.at << ": " << r.what);
    // Taps before the gates open say nothing.
    if (r.at < 5460) {
      const size_t plays = f.h.audio().plays().size();
      f.tapBubble(c, 0);
      EXPECT_EQ(f.h.audio().plays().size(), plays);
    }
    while (f.h.engine->runtime().now() < t0 + r.at) {
      f.h.advance(1);
      const engine::Ms now = f.h.engine->runtime().now();
      if (boardUpAt < 0 && c->board()->strip()->y == boardUp) boardUpAt = now;
      if (boardOpenAt < 0 && c->boardOpen()) boardOpenAt = now;
      if (bubblesOpenAt < 0 && f.bubblesOpen(c)) bubblesOpenAt = now;
    }
    EXPECT_TRUE(r.holds());
  }
  // The board gate opens 1700 ms after the board is up, the bubbles' 100 ms later.
  ASSERT_GE(boardUpAt, 0);
  EXPECT_EQ(boardOpenAt - boardUpAt, 1700);
  EXPECT_EQ(bubblesOpenAt - boardUpAt, 1800);
  // A tap on the board says the name again (not "tap on the"); it is not consumed.
  ASSERT_TRUE(f.h.tap("word_board"));
  EXPECT_EQ(f.plays(voice()), 2u);
  EXPECT_EQ(f.plays(kTapOnThe), 1u);
  // The pulse does not come back, whatever is tapped wrong.
  f.h.advance(10000);
  EXPECT_EQ(bs[0]->pulses(), 1);
}

TEST(SmartQuest, ARightTapClosesEveryGateAndReportsAfterTheStarAndTheHop) {
  Fixture f(3);
  SmartQuestGame* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_GE(f.msUntil([&] { return f.bubblesOpen(c); }), 0);
  const size_t right = Fixture::rightSlot(c);
  const size_t wrong = right == 0 ? 1 : 0;
  for (int i = 1; i <= 3; ++i) {
    f.tapBubble(c, wrong);
    EXPECT_EQ(f.plays(kTryAgain), static_cast<size_t>(i));
  }
  f.tapBubble(c, right);
  EXPECT_FALSE(c->boardOpen());
  for (auto& b : c->bubbles()->bubbles()) EXPECT_FALSE(b->touchOpen());
  EXPECT_EQ(c->bubbles()->bubbles()[right]->confetti()->particles().size(), 100u);
  // During the shrink no other bubble answers "try_again", and the right one takes no second tap.
  f.h.advance(100);
  f.tapBubble(c, wrong);
  f.tapBubble(c, right);
  EXPECT_EQ(f.plays(kTryAgain), 3u);
  const engine::Ms toReport = f.msUntil([&] { return c->roundsReported() == 1; });
  EXPECT_NEAR(static_cast<double>(toReport + 100), 4008, 40);
  EXPECT_EQ(f.plays("assets/sounds/effect/correct.mp3"), 1u);
  // The bird stands on dot 2, dots 1 and 2 hidden.
  auto& bird = c->bird();
  EXPECT_FLOAT_EQ(bird->bird()->x, 50);
  EXPECT_FALSE(bird->dots()[0]->isVisible);
  EXPECT_FALSE(bird->dots()[1]->isVisible);
  EXPECT_TRUE(bird->dots()[2]->isVisible);
  // The next round plays no intro.
  EXPECT_EQ(f.plays(kIntro), 1u);
}

TEST(SmartQuest, BubbleTapRulesAndTheBoardsTouch) {
  Fixture f(3);
  SmartQuestGame* c = f.open();
  ASSERT_GE(f.msUntil([&] { return f.bubblesOpen(c); }), 0);
  auto& bs = c->bubbles()->bubbles();
  const size_t right = Fixture::rightSlot(c);
  const size_t wrong = right == 0 ? 1 : 0;
  auto centre = [&](size_t i) {
    const engine::Bounds b = bs[i]->body()->contentBounds();
    return engine::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  };
  // A touch that ends off a bubble counts for nothing there, wherever it began.
  f.touchAt(centre(wrong), {5, 700});
  EXPECT_EQ(f.plays(kTryAgain), 0u);
  // One that begins elsewhere and ends on an open bubble counts.
  f.touchAt({5, 700}, centre(wrong));
  EXPECT_EQ(f.plays(kTryAgain), 1u);
  // Two bubbles on one point: the later slot takes the tap; closed, it lets it through.
  const size_t lower = std::min(right, wrong), upper = std::max(right, wrong);
  bs[upper]->body()->setPosition(bs[lower]->x + bs[lower]->body()->x - bs[upper]->x,
                                 bs[lower]->y + bs[lower]->body()->y - bs[upper]->y);
  for (auto& b : bs) b->stopBubbleTrans();
  const engine::Point both = centre(lower);
  bs[upper]->setBubbleTouchState(false);
  f.touchAt(both, both);
  if (lower == right) {
    EXPECT_EQ(c->roundsReported(), 0);
    EXPECT_FALSE(c->boardOpen());  // the right bubble beneath took it
  } else {
    EXPECT_EQ(f.plays(kTryAgain), 2u);
  }
}

TEST(SmartQuest, SlotsWidthsAndBoardsOverManySeeds) {
  Fixture f(2);
  SmartQuestGame* c = f.open();
  ASSERT_NE(c, nullptr);
  const float w = f.h.s().geometry._w;
  std::set<size_t> counts;
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    f.h.s().utility->seed(seed);
    c->restartScene();
    const auto& slots = c->bubbles()->slots();
    const size_t n = slots.size();
    ASSERT_TRUE(n == 3 || n == 4);
    counts.insert(n);
    const auto ranges = app::BubbleController::slotRanges(static_cast<int>(n));
    std::set<int> items;
    for (size_t i = 0; i < n; ++i) {
      EXPECT_GE(slots[i].x, ranges[i].x0 * w - 0.5f);
      EXPECT_LE(slots[i].x, ranges[i].x1 * w + 0.5f);
      EXPECT_GE(slots[i].y, ranges[i].y0 * w - 0.5f);
      EXPECT_LE(slots[i].y, ranges[i].y1 * w + 0.5f);
      EXPECT_GE(slots[i].width, 200);
      EXPECT_LE(slots[i].width, 300);
      items.insert(c->bubbles()->bubbles()[i]->itemIndex());
    }
    EXPECT_EQ(items.size(), n);  // all different
    f.h.advance(1100);           // the answer is drawn and the board built
    ASSERT_NE(c->board(), nullptr);
    EXPECT_TRUE(items.count(c->bubbles()->answer()));
    EXPECT_EQ(c->board()->word()->text(), c->bubbles()->answerWord());
    EXPECT_NEAR(c->board()->boardWidth(), c->board()->word()->measured().width + 120, 0.01);
  }
  EXPECT_EQ(counts, (std::set<size_t>{3, 4}));
}

TEST(SmartQuest, TheBirdWalksItsDotsAndHopsOnPastTheLast) {
  Fixture f(12);
  SmartQuestGame* c = f.open();
  ASSERT_NE(c, nullptr);
  auto& bird = c->bird();
  const float rowX = bird->x, rowY = bird->y;
  // The row's box is centred across, its top 28 below the screen's top.
  EXPECT_NEAR(bird->x + (bird->madeBounds().xMin + bird->madeBounds().xMax) / 2, 0, 0.01);
  EXPECT_NEAR(bird->y + bird->madeBounds().yMin, -f.h.s().geometry._h + 28, 0.01);
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(testing::Message() << k << " wins");
    ASSERT_GE(f.msUntil([&] { return f.bubblesOpen(c); }), 0);
    f.tapBubble(c, Fixture::rightSlot(c));
    ASSERT_GE(f.msUntil([&] { return c->roundsReported() == k; }), 0);
    EXPECT_FLOAT_EQ(bird->bird()->x, 50.0f * k);
    for (int d = 1; d <= 9; ++d)
      EXPECT_EQ(bird->dots()[static_cast<size_t>(d - 1)]->isVisible, d > k + 1) << d;
    EXPECT_EQ(bird->x, rowX);  // never shifted
    EXPECT_EQ(bird->y, rowY);
  }
}

TEST(SmartQuest, EveryLevelPlayedThenTheMenu) {
  Fixture f(3);
  SmartQuestGame* c = f.open();
  ASSERT_NE(c, nullptr);
  for (int round = 1; round <= 3; ++round) {
    ASSERT_GE(f.msUntil([&] { return f.bubblesOpen(c); }), 0) << round;
    // Every bubble in turn, as the script does.
    for (size_t i = 0; i < c->bubbles()->bubbles().size(); ++i) f.tapBubble(c, i);
    if (round < 3) {
      ASSERT_GE(f.msUntil([&] { return c->roundsReported() == round; }), 0);
    }
  }
  EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu", 10000));
  EXPECT_EQ(f.plays(kIntro), 1u);
}

TEST(SmartQuest, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  const engine::Ms moments[] = {0,    990,  2000, 3500, 3900,  4500,  5000,
                                5500, 8500, -1,   -200, -1500, -3800, -4050};
  for (engine::Ms m : moments) {
    SCOPED_TRACE(testing::Message() << m << (m < 0 ? " ms after the right tap" : " ms from T0"));
    Fixture f(3);
    SmartQuestGame* c = f.open();
    ASSERT_NE(c, nullptr);
    if (m < 0) {
      ASSERT_GE(f.msUntil([&] { return f.bubblesOpen(c); }), 0);
      f.tapBubble(c, Fixture::rightSlot(c));
    }
    f.h.advance(m < 0 ? -m - 1 : m);
    f.stopAndExpectSilence(*c, 20000);
  }
}

TEST(SmartQuest, AListThatCannotBeUsedIsNamedAndTheScreenLeavesForTheMenu) {
  const std::string file = "sceneWidgets/SmartQuest/QuestData.json";
  auto items = [](int n, const std::string& voice) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
      s += std::string(i ? "," : "") + R"({"answerImg":"assets/smart_quest/animals/cat.png","voiceKey":")" +
           voice + "\"}";
    return s + "]";
  };
  auto words = [](int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + "\"Cat\"";
    return s + "]";
  };
  auto table = [&](int a, int aw, int e, const std::string& voice = "word_cat") {
    return "{\"animals\":" + items(a, voice) + ",\"animalsQuestion\":" + words(aw) +
           ",\"eatables\":" + items(e, voice) + ",\"eatablesQuestion\":" + words(e) + "}";
  };
  struct Case {
    const char* name;
    std::string content;
    const char* line;
  };
  const Case cases[] = {
      {"malformed", "{\"animals\": [", "not JSON"},
      {"too few eatables", table(5, 5, 3), "eatables has 3 items"},
      {"words and items differ", table(5, 4, 5), "animals has 5 items but animalsQuestion 4"},
      {"unknown voice", table(5, 5, 5, "word_nobody"), "word_nobody is not in the sound table"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f(3, {{file, k.content}});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(f.h.tapAndSettle("smart_quest_game"));
    const bool left = f.h.advanceUntilScene("scene.MainScrollMenu", 3000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(left);
    EXPECT_NE(err.find(k.line), std::string::npos) << err;
  }
}
