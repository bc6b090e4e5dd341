// The pair puzzle in the real app on the virtual clock, with injected drags: the belt over many
// frames (the first move of each toy, the wrap, the matchable window opening and closing on every
// lap, a pause freezing everything), a picture held still in its toy's path placed on arrival
// without letting go, the refill taking the placed slot, wrong toys and closed stretches refused
// with "wrong" and a glide back, the strict tolerance of 50, at most eight pairs with a further
// round leaving for the menu, a stop at any moment, and the script through the built binary.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/Services.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/Fun/PairPuzzleActivity.hpp"
#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/PairPuzzle/PuzzlePairController.hpp"
#include "app/utilities/CirclesCirculerAnimation.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/input/Touch.hpp"
#include "support/ActivityFixture.hpp"
#include "support/ScriptRun.hpp"

using app::PairPuzzleAnswer;
using app::PairPuzzleQuestion;
using app::PuzzlePairController;
using Phase = engine::TouchEvent::Phase;

namespace {

constexpr const char* kScene = "scene.Fun.PairPuzzleActivity";
const std::string kWrong = "assets/sounds/effect/wrong.mp3";
const std::string kCorrect = "assets/sounds/effect/correct.mp3";
const std::string kIntro = "assets/sounds/instructions/move_into_toy_factory.mp3";

struct Fixture : apptest::ActivityFixture {
  explicit Fixture(int levels = 5, std::map<std::string, std::string> resources = {})
      : ActivityFixture("fun_adventures_game", {"pair_puzzle_game"}, levels, std::move(resources)) {}
  PuzzlePairController* open() {
    auto* s = openScene<app::PairPuzzleActivity>("pair_puzzle_game", kScene);
    return s ? s->pairs() : nullptr;
  }
  // The instruction plays to its end (the recording audio never ends it by itself).
  void endIntro() {
    h.audio().finish(app::SoundController::kNormal);
    h.advance(34);
  }
  // Runs the clock until the belt has run n more frames (or 30 s pass).
  void beltFrames(PuzzlePairController* c, int n) {
    const int target = c->beltFrames() + n;
    for (int k = 0; k < 30000 && c->beltFrames() < target; ++k) h.advance(1);
  }
  // Runs the clock in 1 ms steps until cond holds (frame-exact waits).
  bool until(const std::function<bool()>& cond, engine::Ms maxMs = 30000) {
    return msUntil(cond, maxMs) >= 0;
  }
  void touch(Phase phase, engine::Point at) { ActivityFixture::touch(phase, at.x, at.y); }
  // A point of the controller's frame in content units.
  static engine::Point content(PuzzlePairController* c, float x, float y) { return c->localToContent(x, y); }
  static engine::Point centre(const PairPuzzleAnswer& a) {
    return app::DragToTarget::pictureCentre(*a.picture());
  }
  static PairPuzzleQuestion* questionOf(PuzzlePairController* c, const PairPuzzleAnswer& a) {
    for (auto& q : c->questions())
      if (q->index() == a.cAnsIndex()) return q.get();
    return nullptr;
  }
  // The board picture on the slot (1 to 3), if any.
  static PairPuzzleAnswer* onSlot(PuzzlePairController* c, int slot) {
    for (auto& a : c->answers())
      if (!a->isPlaced && std::abs(a->x - PuzzlePairController::kSlotX[slot - 1]) < 0.5f &&
          std::abs(a->y - c->slotY()) < 0.5f)
        return a.get();
    return nullptr;
  }
};

}  // namespace

TEST(PairPuzzle, TheBeltCountsFramesWrapsAndOpensAndClosesTheWindowOnEveryLap) {
  Fixture f(1);
  PuzzlePairController* c = f.open();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->questions().size(), 8u);
  struct Track {
    int firstMove = 0;
    float lastX = PairPuzzleQuestion::kStartX;
    bool shown = false;
    int opens = 0, closes = 0, wraps = 0;
  };
  std::vector<Track> tracks(8);
  for (auto& q : c->questions()) {
    EXPECT_FLOAT_EQ(q->x, -571);
    EXPECT_FLOAT_EQ(q->y, -62);
    EXPECT_FALSE(q->isCQShowned());
  }
  // The belt may already have run a frame or two while the scene faded in.
  const int first = c->beltFrames();
  ASSERT_LT(first, 37);
  for (int frame = first + 1; frame <= 1400; ++frame) {
    f.beltFrames(c, 1);
    ASSERT_EQ(c->beltFrames(), frame);
    for (size_t i = 0; i < 8; ++i) {
      SCOPED_TRACE(testing::Message() << "picture " << i + 1 << ", frame " << frame);
      const PairPuzzleQuestion& q = *c->questions()[i];
      Track& t = tracks[i];
      if (q.x != t.lastX && t.firstMove == 0) t.firstMove = frame;
      if (q.x < t.lastX) {
        // Past 1030 it comes round at -1030.
        EXPECT_GT(t.lastX + 7, 1030);
        EXPECT_FLOAT_EQ(q.x, -1030);
        // A lap is never left with the window still open.
        EXPECT_FALSE(t.shown);
        ++t.wraps;
      } else if (q.x != t.lastX) {
        EXPECT_FLOAT_EQ(q.x - t.lastX, 7);
      }
      if (q.isCQShowned() != t.shown) {
        if (q.isCQShowned()) {
          EXPECT_GE(q.x, -400);
          EXPECT_LE(q.x, 385);
          ++t.opens;
        } else {
          EXPECT_GE(q.x, 640);
          EXPECT_LE(q.x, 655);
          ++t.closes;
        }
        t.shown = q.isCQShowned();
      }
      // Inside the open stretch it is matchable, past the band until the wrap it is not.
      if (q.x >= -393 && q.x <= 385 && t.firstMove) {
        EXPECT_TRUE(q.isCQShowned()) << q.x;
      }
      if (q.x > 655 || q.x < -400) {
        EXPECT_FALSE(q.isCQShowned()) << q.x;
      }
      t.lastX = q.x;
    }
  }
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(testing::Message() << "picture " << i + 1);
    const Track& t = tracks[i];
    EXPECT_EQ(t.firstMove, 37 * static_cast<int>(i + 1));
    // The first lap wraps after 229 moving frames, every later one after 295.
    const int moving = 1400 - t.firstMove + 1;
    const int wraps = moving < 229 ? 0 : 1 + (moving - 229) / 295;
    EXPECT_EQ(t.wraps, wraps);
    EXPECT_GE(t.opens, wraps);
    EXPECT_LE(t.opens - t.closes, 1);
    EXPECT_GE(t.closes, wraps);
  }

  // A pause freezes positions and counts; the run resumes where it stopped.
  c->pauseConveyor();
  std::vector<float> xs;
  std::vector<int> counts;
  for (auto& q : c->questions()) xs.push_back(q->x), counts.push_back(q->startCount);
  f.h.advance(3000);
  EXPECT_FALSE(c->beltRunning());
  EXPECT_EQ(c->beltFrames(), 1400);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(c->questions()[i]->x, xs[i]);
    EXPECT_EQ(c->questions()[i]->startCount, counts[i]);
  }
  c->startConveyor();
  f.beltFrames(c, 1);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(c->questions()[i]->startCount, counts[i] + 1);
  EXPECT_EQ(f.plays(kIntro), 1u);  // the instruction is spoken once a visit
}

TEST(PairPuzzle, TheIntroKeepsTheGateShutThenAPictureHeldInItsToysPathIsPlacedWithoutLettingGo) {
  Fixture f(3);
  PuzzlePairController* c = f.open();
  ASSERT_NE(c, nullptr);
  // The board shows three of the riding toys; five wait below the screen.
  ASSERT_EQ(c->queue().size(), 5u);
  std::set<int> riding;
  for (auto& q : c->questions()) riding.insert(q->index());
  for (auto& a : c->answers()) EXPECT_EQ(riding.count(a->cAnsIndex()), 1u);
  PairPuzzleAnswer* a = Fixture::onSlot(c, 1);
  ASSERT_NE(a, nullptr);
  // During the instruction a touch does nothing.
  EXPECT_EQ(f.plays(kIntro), 1u);
  EXPECT_FALSE(c->touchOpen());
  const engine::Point slot = Fixture::centre(*a);
  f.touch(Phase::Began, slot);
  f.touch(Phase::Moved, Fixture::content(c, 0, 0));
  f.touch(Phase::Ended, Fixture::content(c, 0, 0));
  EXPECT_FALSE(a->isPicked);
  EXPECT_EQ(Fixture::centre(*a).x, slot.x);
  f.h.advance(1000);
  EXPECT_FALSE(c->touchOpen());
  f.endIntro();
  EXPECT_TRUE(c->touchOpen());
  EXPECT_TRUE(c->beltRunning());  // the belt ran during the instruction

  PairPuzzleQuestion* q = Fixture::questionOf(c, *a);
  ASSERT_NE(q, nullptr);
  // Hold the picture still on the path, ahead of its toy.
  ASSERT_TRUE(f.until([&] { return q->x > -700 && q->x < -450; }, 40000));
  const float holdX = 100;
  f.touch(Phase::Began, Fixture::centre(*a));
  EXPECT_TRUE(a->isPicked);
  EXPECT_FLOAT_EQ(a->xScale, 1.1f);
  EXPECT_EQ(f.h.audio().plays().back().channel, app::SoundController::kNormal);
  f.touch(Phase::Moved, Fixture::content(c, holdX, -62));
  const engine::Point slotAt{a->x, a->y};
  EXPECT_EQ(slotAt.x, holdX);
  ASSERT_TRUE(f.until([&] { return a->isPlaced; }, 20000));
  // Placed on the first frame its toy came within 50 units, with the finger still down.
  EXPECT_LT(holdX - q->x, 50);
  EXPECT_GE(holdX - (q->x - 7), 50);
  EXPECT_FALSE(c->beltRunning());
  EXPECT_FALSE(c->touchOpen());
  EXPECT_FLOAT_EQ(a->xScale, 1);
  EXPECT_EQ(f.h.engine->touch().focus(0), nullptr);
  const float qx = q->x;
  // The finger no longer moves it, and letting go says nothing.
  f.touch(Phase::Moved, Fixture::content(c, -300, 100));
  f.h.advance(400);
  EXPECT_FLOAT_EQ(a->x, qx);
  EXPECT_FLOAT_EQ(a->y, -62);
  EXPECT_EQ(f.plays(kCorrect), 1u);
  f.touch(Phase::Ended, Fixture::content(c, -300, 100));
  EXPECT_EQ(f.plays(kWrong), 0u);
  EXPECT_EQ(c->circles()->bursts().size(), 1u);
  ASSERT_EQ(c->queue().size(), 4u);
  ASSERT_TRUE(f.until([&] { return c->roundsReported() == 1; }, 5000));
  // The refill came up to the placed slot.
  PairPuzzleAnswer* refill = Fixture::onSlot(c, 1);
  ASSERT_NE(refill, nullptr);
  EXPECT_NE(refill, a);
  EXPECT_FLOAT_EQ(a->alpha, 0);
  EXPECT_FLOAT_EQ(q->alpha, 0);
  // The next round runs the same belt on, the gate open at once, no instruction again.
  f.h.advance(50);
  EXPECT_TRUE(c->beltRunning());
  EXPECT_TRUE(c->touchOpen());
  EXPECT_GT(q->x, qx);
  EXPECT_EQ(f.plays(kIntro), 1u);
  EXPECT_EQ(f.h.s().GAMESLIST->getGameById("pair_puzzle_game")->getCurrentLevel(), 2);
}

TEST(PairPuzzle, WrongToysClosedStretchesAndReleasesAreRefusedWithAGlideBack) {
  Fixture f(3);
  PuzzlePairController* c = f.open();
  ASSERT_NE(c, nullptr);
  f.endIntro();
  ASSERT_TRUE(c->touchOpen());
  PairPuzzleAnswer* a = Fixture::onSlot(c, 2);
  ASSERT_NE(a, nullptr);
  PairPuzzleQuestion* own = Fixture::questionOf(c, *a);
  // Cases: where the finger rests (on the belt's line), and whose toy passes under it.
  struct Case {
    const char* what;
    float holdX;
    bool ownToy;
    std::function<bool()> ready;  // when to pick the picture up
  };
  PairPuzzleQuestion* other = nullptr;
  for (auto& q : c->questions())
    if (q->index() != a->cAnsIndex()) other = q.get();
  const Case cases[] = {
      {"another toy on the open stretch", 0, false, [&] { return other->x > -400 && other->x < -200; }},
      {"its own toy before the open stretch", -520, true, [&] { return own->x > -900 && own->x < -700; }},
      {"its own toy past the closing band", 700, true, [&] { return own->x > 300 && own->x < 500; }},
  };
  size_t wrongs = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PairPuzzleQuestion* passing = k.ownToy ? own : other;
    ASSERT_TRUE(f.until(k.ready, 40000));
    const engine::Point from = Fixture::centre(*a);
    f.touch(Phase::Began, from);
    f.touch(Phase::Moved, Fixture::content(c, k.holdX, -62));
    // Let the toy pass under the finger.
    const float start = passing->x;
    ASSERT_TRUE(f.until([&] { return passing->x > k.holdX + 60 || passing->x < start; }, 20000));
    EXPECT_FALSE(a->isPlaced);
    EXPECT_TRUE(c->beltRunning());
    f.touch(Phase::Ended, Fixture::content(c, k.holdX, -62));
    EXPECT_EQ(f.plays(kWrong), ++wrongs);
    EXPECT_FALSE(c->touchOpen());
    EXPECT_FLOAT_EQ(a->xScale, 1);
    f.h.advance(340);
    EXPECT_FALSE(c->touchOpen());
    f.h.advance(40);
    EXPECT_TRUE(c->touchOpen());
    EXPECT_FLOAT_EQ(a->x, PuzzlePairController::kSlotX[1]);
    EXPECT_FLOAT_EQ(a->y, c->slotY());
  }
  // A release anywhere, far from every toy, is wrong too; the name is said at every pick.
  const size_t said = f.plays("assets/sounds/words/" + a->voiceKey() + ".mp3");
  f.touch(Phase::Began, Fixture::centre(*a));
  f.touch(Phase::Ended, Fixture::centre(*a));
  EXPECT_EQ(f.plays(kWrong), wrongs + 1);
  EXPECT_EQ(f.plays("assets/sounds/words/" + a->voiceKey() + ".mp3"), said + 1);
  EXPECT_EQ(c->roundsReported(), 0);
}

TEST(PairPuzzle, APictureIsPlacedOnlyStrictlyWithin50OfItsOwnToyOnEachAxis) {
  // The toy rides on under a finger resting dx ahead of where it will be, dy off its line: it
  // is placed on the first frame its centre is strictly less than 50 away on both axes.
  struct Case {
    float dy;
    bool ownToy;
    bool placed;
  };
  const Case cases[] = {{0, true, true},   {49.9f, true, true}, {-49.9f, true, true},
                        {50, true, false}, {-50, true, false},  {0, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "dy " << k.dy << (k.ownToy ? "" : ", another toy"));
    Fixture f(2);
    PuzzlePairController* c = f.open();
    ASSERT_NE(c, nullptr);
    f.endIntro();
    PairPuzzleAnswer* a = Fixture::onSlot(c, 3);
    ASSERT_NE(a, nullptr);
    PairPuzzleQuestion* q = Fixture::questionOf(c, *a);
    if (!k.ownToy)
      for (auto& o : c->questions())
        if (o->index() != a->cAnsIndex()) q = o.get();
    ASSERT_TRUE(f.until([&] { return q->isCQShowned() && q->x < -300; }, 40000));
    // Rest the finger exactly 50 ahead of where the toy will be in 10 frames.
    const float holdX = q->x + 7 * 10 + 50;
    f.touch(Phase::Began, Fixture::centre(*a));
    f.touch(Phase::Moved, Fixture::content(c, holdX, -62 + k.dy));
    const float before = q->x;
    f.beltFrames(c, 10);
    // At exactly 50 in x it is not taken yet.
    EXPECT_FLOAT_EQ(q->x, before + 70);
    EXPECT_FALSE(a->isPlaced);
    f.beltFrames(c, 1);
    EXPECT_EQ(a->isPlaced, k.placed);
    f.touch(Phase::Ended, Fixture::content(c, holdX, -62 + k.dy));
    EXPECT_EQ(f.plays(kWrong), k.placed ? 0u : 1u);
  }
}

TEST(PairPuzzle, EightPairsAtMostAndAFurtherRoundLeavesForTheMenu) {
  // Nine levels: the ninth round starts a belt with no picture left.
  Fixture f(9);
  PuzzlePairController* c = f.open();
  ASSERT_NE(c, nullptr);
  f.endIntro();
  std::vector<int> slotsPlaced;
  for (int pair = 1; pair <= 8; ++pair) {
    SCOPED_TRACE(testing::Message() << "pair " << pair);
    ASSERT_TRUE(f.until([&] { return c->touchOpen() && c->beltRunning(); }, 20000));
    PairPuzzleAnswer* a = nullptr;
    for (int slot = 1; slot <= 3 && !a; ++slot)
      if ((a = Fixture::onSlot(c, slot))) slotsPlaced.push_back(slot);
    ASSERT_NE(a, nullptr);
    PairPuzzleQuestion* q = Fixture::questionOf(c, *a);
    ASSERT_TRUE(f.until([&] { return q->x > -700 && q->x < -450; }, 40000));
    f.touch(Phase::Began, Fixture::centre(*a));
    f.touch(Phase::Moved, Fixture::content(c, 0, -62));
    ASSERT_TRUE(f.until([&] { return a->isPlaced; }, 20000));
    f.touch(Phase::Ended, Fixture::content(c, 0, -62));
    const size_t board = [&] {
      size_t n = 0;
      for (int s = 1; s <= 3; ++s) n += Fixture::onSlot(c, s) != nullptr;
      return n;
    }();
    f.h.advance(600);
    size_t after = 0;
    for (int s = 1; s <= 3; ++s) after += Fixture::onSlot(c, s) != nullptr;
    // The queue refills the board while it lasts; then the slots empty one by one.
    EXPECT_EQ(after, static_cast<size_t>(std::min(3, 8 - pair)));
    (void)board;
    EXPECT_EQ(c->placed(), pair);
    ASSERT_TRUE(f.until([&] { return c->roundsReported() == pair; }, 6000));
  }
  EXPECT_TRUE(c->queue().empty());
  EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu"));
  EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
}

TEST(PairPuzzle, AStopAtAnyMomentLeavesNothingToFireSoundOrReport) {
  for (engine::Ms at : {0, 500, 3000, 9000}) {
    SCOPED_TRACE(testing::Message() << "home at +" << at << " ms");
    Fixture f(3);
    PuzzlePairController* c = f.open();
    ASSERT_NE(c, nullptr);
    f.h.advance(at);
    std::shared_ptr<engine::DisplayObject> keep = c->shared_from_this();
    ASSERT_TRUE(f.h.tapAndSettle("home"));
    EXPECT_EQ(f.h.scene(), "scene.MainScrollMenu");
    EXPECT_TRUE(c->stopped());
    EXPECT_FALSE(c->beltRunning());
    const int frames = c->beltFrames();
    const size_t sounds = f.h.audio().plays().size();
    f.h.advance(20000);
    EXPECT_EQ(c->beltFrames(), frames);
    EXPECT_EQ(f.h.engine->runtime().liveCountsUnder(*c).total(), 0u);
    EXPECT_EQ(c->roundsReported(), 0);
    EXPECT_EQ(f.h.audio().plays().size(), sounds);
  }
}

TEST(PairPuzzle, AToyListThatCannotBeUsedLeavesForTheMenu) {
  for (const char* list :
       {"", "[{\"answerImg\": {\"path\": \"assets/pair_puzzle/answer_images/ufo.png\"}}]", "{"}) {
    SCOPED_TRACE(list);
    Fixture f(3, {{"sceneWidgets/PairPuzzle/Data.json", list}});
    ASSERT_TRUE(f.h.tap("pair_puzzle_game"));
    EXPECT_TRUE(f.h.advanceUntilScene("scene.MainScrollMenu", 5000));
    EXPECT_EQ(f.h.scenes().getScene(kScene), nullptr);
  }
}

TEST(PairPuzzleScript, ARoundWonByHoldingAPictureOverItsToyThenHome) {
  testsupport::TempDir docs;
  testsupport::ProgramRun run = testsupport::runAppScript(docs, "pair_puzzle_round.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(testsupport::sceneLines(run.output),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.Fun.PairPuzzleActivity\n"
            "scene: scene.MainScrollMenu\n");
  // The won round advanced the level, and the catalogue was saved with it.
  std::ifstream saved(docs.path() / "gameslist.txt");
  std::stringstream text;
  text << saved.rdbuf();
  const nlohmann::json list = nlohmann::json::parse(text.str(), nullptr, false);
  std::function<int(const nlohmann::json&)> level = [&](const nlohmann::json& j) -> int {
    if (j.is_object() && j.value("id", "") == "pair_puzzle_game") return j.value("levelIndex", 0);
    if (j.is_object() || j.is_array())
      for (const auto& v : j)
        if (int l = level(v)) return l;
    return 0;
  };
  EXPECT_GE(level(list), 2) << text.str();
}
