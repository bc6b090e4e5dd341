// The basketball quiz on the virtual clock, opened by the developer tools with a basketball
// activity current: the balls untouchable until the word, a wrong ball refused on the basket
// itself, the hint on the answer ball only, the replay button's window, the celebration's timing
// and what leaving does to it, the level's content, the picture quiz, and no basketball record.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/BasketBallPlayActivity.hpp"
#include "app/utilities/Congratulations.hpp"
#include "app/utilities/test.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "support/AppHarness.hpp"
#include "support/DeveloperScene.hpp"

using app::BasketBallObjectPiece;
using app::BasketBallPlayActivity;
using engine::TouchEvent;

namespace {

struct Quiz {
  // `activity` current at `level` (empty: the catalogue's own current record, a category).
  explicit Quiz(const std::string& activity = "123_basket_ball_game", int level = 1) : h(options(activity)) {
    h.toMenu();
    h.quietMenu();
    if (!activity.empty()) {
      // The menu's selection, without the scene change that no routing row would give.
      app::GamesList& games = *h.s().GAMESLIST;
      EXPECT_NE(games.setGame(1), nullptr);
      if (!games.current()) return;
      games.current()->setCurrentLevel(1);
      games.nextLevel();
      app::GamePtr current = h.s().GameController->getCurrentGame();
      EXPECT_TRUE(current && current->getId() == activity);
      if (current) current->setCurrentLevel(level);
    }
    apptest::openFromDeveloperTools<BasketBallPlayActivity>(h, dev, BasketBallPlayActivity::kName, 1000);
    t0 = h.engine->runtime().now();
  }
  static apptest::HarnessOptions options(const std::string& activity) {
    apptest::HarnessOptions o;
    if (!activity.empty()) o.catalogue = apptest::catalogue({{"123_game", {activity}}}, 10);
    return o;
  }
  BasketBallPlayActivity* a() {
    return dynamic_cast<BasketBallPlayActivity*>(h.scenes().getScene(BasketBallPlayActivity::kName));
  }
  // Runs the clock to `ms` after the screen was made.
  void at(engine::Ms ms) { h.advance(ms - (h.engine->runtime().now() - t0)); }
  engine::Ms now() { return h.engine->runtime().now() - t0; }
  std::shared_ptr<BasketBallObjectPiece> ball(bool answer) {
    for (auto& b : a()->balls())
      if (b->isAnswer == answer) return b;
    return nullptr;
  }
  // Drags a ball from where it lies to the basket point and lets go there.
  void throwBall(const std::shared_ptr<BasketBallObjectPiece>& b) {
    const engine::Point from = b->localToContent(0, 0), to = a()->basketPoint();
    h.engine->touch().inject(TouchEvent::Began, from.x, from.y);
    h.advance(34);
    h.engine->touch().inject(TouchEvent::Moved, to.x, to.y);
    h.advance(34);
    h.engine->touch().inject(TouchEvent::Ended, to.x, to.y);
    h.advance(1);
  }
  int plays(const std::string& name) {
    return static_cast<int>(
        std::count_if(h.audio().plays().begin(), h.audio().plays().end(),
                      [&](const auto& p) { return p.name.find(name) != std::string::npos; }));
  }
  static std::string label(const BasketBallObjectPiece& b) {
    for (const auto& c : b.children())
      if (auto* t = dynamic_cast<engine::Text*>(c.get())) return t->text();
    return "";
  }
  static std::string picture(const BasketBallObjectPiece& b) {
    for (size_t i = 1; i < b.numChildren(); ++i)  // the first child is the ball itself
      if (auto* p = dynamic_cast<engine::Image*>(b.child(i).get())) return p->name();
    return "";
  }
  apptest::Harness h;
  std::unique_ptr<app::DeveloperModule> dev;
  engine::Ms t0 = 0;
};

}  // namespace

TEST(BasketBallPlayActivity, BallsLieStillUntilTheWordAt3600Ms) {
  Quiz q;
  ASSERT_NE(q.a(), nullptr);
  auto answer = q.ball(true);
  ASSERT_NE(answer, nullptr);
  const float restX = answer->initalX, restY = answer->initalY;
  EXPECT_FLOAT_EQ(restY, q.h.s().geometry._h + 230);
  q.at(3500);
  EXPECT_EQ(q.plays("basket_ball_instruction_number"), 1);
  EXPECT_EQ(q.plays("number_0"), 0);
  q.throwBall(answer);
  EXPECT_FLOAT_EQ(answer->x, restX);
  EXPECT_FLOAT_EQ(answer->y, restY);
  EXPECT_FALSE(answer->isPlaced);
  EXPECT_EQ(q.plays("correct") + q.plays("wrong"), 0);
  q.at(3601);
  EXPECT_EQ(q.plays("number_0"), 1);
  EXPECT_TRUE(q.a()->wordOpen());
  q.throwBall(answer);
  EXPECT_TRUE(answer->isPlaced);
  EXPECT_EQ(q.plays("correct"), 1);
  EXPECT_EQ(q.plays("number_0"), 2);  // spoken again on the right drop
  EXPECT_FALSE(q.a()->wordOpen());
}

TEST(BasketBallPlayActivity, AWrongBallOnTheBasketGoesBackAndTheNextHintIsTwelveSecondsLater) {
  Quiz q;
  q.at(3700);
  auto wrong = q.ball(false);
  ASSERT_NE(wrong, nullptr);
  q.throwBall(wrong);
  const engine::Ms released = q.now();
  EXPECT_EQ(q.plays("wrong"), 1);
  q.h.advance(150);
  EXPECT_FLOAT_EQ(wrong->x, wrong->initalX);
  EXPECT_FLOAT_EQ(wrong->y, wrong->initalY);
  EXPECT_FALSE(wrong->isPlaced);
  q.at(released + 11990);
  EXPECT_EQ(q.a()->hintsShown(), 0);  // the first hint, due at 12000 ms, moved with the drag
  q.at(released + 12010);
  EXPECT_EQ(q.a()->hintsShown(), 1);
}

TEST(BasketBallPlayActivity, OnlyTheAnswerBallIsHintedFromItsRestPointToTheBasket) {
  Quiz q;
  q.at(11990);
  EXPECT_EQ(q.a()->hintsShown(), 0);
  q.at(12010);
  ASSERT_EQ(q.a()->hintsShown(), 1);
  auto answer = q.ball(true);
  const app::HintPoints p = q.a()->lastHint();
  EXPECT_FLOAT_EQ(p.startX, answer->initalX);
  EXPECT_FLOAT_EQ(p.startY, answer->initalY);
  EXPECT_FLOAT_EQ(p.endX, q.a()->basketPoint().x);
  EXPECT_FLOAT_EQ(p.endY, q.a()->basketPoint().y);
  EXPECT_NE(q.h.find("hint_hand"), nullptr);
  q.at(31900);
  EXPECT_EQ(q.a()->hintsShown(), 1);
  q.at(32100);
  EXPECT_EQ(q.a()->hintsShown(), 2);  // again every 20 s, the same ball
  EXPECT_FLOAT_EQ(q.a()->lastHint().startX, answer->initalX);
}

TEST(BasketBallPlayActivity, TheReplayButtonSpeaksOnlyBetweenTheWordAndTheAnswer) {
  Quiz q("123_basket_ball_game", 3);
  q.at(3500);
  ASSERT_TRUE(q.h.tap("replay_sound"));
  EXPECT_EQ(q.plays("number_2"), 0);
  q.at(3700);
  EXPECT_EQ(q.plays("number_2"), 1);
  ASSERT_TRUE(q.h.tap("replay_sound"));
  EXPECT_EQ(q.plays("number_2"), 2);
  q.throwBall(q.ball(true));
  EXPECT_EQ(q.plays("number_2"), 3);
  ASSERT_TRUE(q.h.tap("replay_sound"));
  EXPECT_EQ(q.plays("number_2"), 3);
}

TEST(BasketBallPlayActivity, TheCelebrationComes1500MsAfterTheRightDropAndThenTheNextLevel) {
  Quiz q("123_basket_ball_game", 1);
  q.at(3700);
  q.throwBall(q.ball(true));
  const engine::Ms dropped = q.now();
  q.at(dropped + 1490);
  EXPECT_EQ(q.a()->celebration(), nullptr);
  q.at(dropped + 1510);
  ASSERT_NE(q.a()->celebration(), nullptr);
  q.h.advance(15000);  // the celebration calls back and the next round is built in place
  EXPECT_EQ(q.a()->roundsBuilt(), 2);
  EXPECT_EQ(q.h.s().GameController->getCurrentGame()->getCurrentLevel(), 2);
  ASSERT_TRUE(q.a()->levelRecord().text);
  EXPECT_EQ(*q.a()->levelRecord().text, "1");
  EXPECT_EQ(q.h.scene(), BasketBallPlayActivity::kName);
}

TEST(BasketBallPlayActivity, LeavingBeforeOrDuringTheCelebrationNeverAdvances) {
  for (const engine::Ms leaveAfter : {engine::Ms(1000), engine::Ms(3000)}) {
    SCOPED_TRACE(leaveAfter);
    Quiz q("123_basket_ball_game", 1);
    q.at(3700);
    q.throwBall(q.ball(true));
    q.h.advance(leaveAfter);  // before the 1500 ms step, or while the celebration runs
    const bool celebrating = q.a()->celebration() != nullptr;
    EXPECT_EQ(celebrating, leaveAfter > 1500);
    ASSERT_EQ(q.dev->run("scene.MainScrollMenu"), "");
    q.h.advance(20000);
    EXPECT_EQ(q.h.scene(), "scene.MainScrollMenu");
    EXPECT_EQ(q.h.s().GameController->getCurrentGame()->getCurrentLevel(), 1);
  }
}

TEST(BasketBallPlayActivity, LevelFourAsksForThreeAmongOtherDigits) {
  for (int visit = 0; visit < 12; ++visit) {
    Quiz q("123_basket_ball_game", 4);
    const auto& balls = q.a()->balls();
    ASSERT_GE(balls.size(), 4u);
    ASSERT_LE(balls.size(), 6u);
    std::set<std::string> others;
    int answers = 0;
    for (const auto& b : balls) {
      const std::string t = Quiz::label(*b);
      if (b->isAnswer) {
        ++answers;
        EXPECT_EQ(t, "3");
      } else {
        EXPECT_NE(t, "3");
        ASSERT_EQ(t.size(), 1u);
        EXPECT_TRUE(t[0] >= '0' && t[0] <= '9') << t;
        others.insert(t);
      }
    }
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(others.size(), balls.size() - 1);  // all different
    for (size_t i = 0; i < balls.size(); ++i) EXPECT_EQ(balls[i]->id, "ball_" + std::to_string(i + 1));
    q.at(3700);
    EXPECT_EQ(q.plays("number_3"), 1);
  }
}

TEST(BasketBallPlayActivity, ThePictureQuizsWrongBallsAreOtherBirds) {
  Quiz q("birds_basket_ball_game", 5);  // the owl
  q.at(700);
  EXPECT_EQ(q.plays("basket_ball_instruction_object"), 1);
  std::set<std::string> seen;
  for (const auto& b : q.a()->balls()) {
    const std::string p = Quiz::picture(*b);
    EXPECT_EQ(p.rfind("assets/birds_game/", 0), 0u) << p;  // no bare ball
    EXPECT_EQ(p == "assets/birds_game/owl_small.png", b->isAnswer) << p;
    seen.insert(p);
  }
  EXPECT_EQ(seen.size(), q.a()->balls().size());
  q.at(3700);
  EXPECT_EQ(q.plays("word_owl"), 1);
}

TEST(BasketBallPlayActivity, WithNoBasketballRecordCurrentThereAreNoBallsAndOneHintTimer) {
  Quiz q("");  // the menu's own current record, a category
  EXPECT_TRUE(q.a()->balls().empty());
  q.at(700);
  EXPECT_EQ(q.plays("basket_ball_instruction_object"), 1);
  q.at(60000);
  EXPECT_EQ(q.a()->hintsShown(), 0);
  EXPECT_EQ(q.h.find("hint_hand"), nullptr);
  ASSERT_TRUE(q.h.tap("home"));
  q.h.advance(1000);
  EXPECT_EQ(q.h.scene(), BasketBallPlayActivity::kName);
}
