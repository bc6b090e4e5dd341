#include <gtest/gtest.h>

#include <sstream>

#include "app/game/GamesList.hpp"
#include "app/scene/ParentsGuide.hpp"
#include "app/sceneWidgets/ParentalButtons.hpp"
#include "app/utilities/ParentalGate.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/headless/Driver.hpp"
#include "support/AppHarness.hpp"
#include "support/MissingAssets.hpp"

using app::ParentalGate;
using apptest::Harness;

namespace {

class GateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.toMenu();
    ASSERT_EQ(h.scene(), "scene.MainScrollMenu");
  }

  // Opens gates until one asks a question whose answer has this many digits: each call of the
  // check replaces the gate with one whose question is drawn anew.
  ParentalGate& open(size_t answerDigits) {
    for (int i = 0; i < 200; ++i) {
      h.s().utility->parentalCheck(h.s(), [this](bool ok) { results.push_back(ok); });
      if (gate().answer().size() == answerDigits) break;
    }
    EXPECT_EQ(gate().answer().size(), answerDigits);
    h.advance(ParentalGate::kFadeMs);
    return gate();
  }
  ParentalGate& gate() { return *h.s().utility->parentalGate(); }
  void type(const std::string& keys) {
    for (char c : keys) ASSERT_TRUE(h.tap(std::string("key_") + c)) << c;
  }
  // As many digits as the answer, differing from it in the first.
  std::string wrongAnswer() {
    std::string w = gate().answer();
    w[0] = static_cast<char>('0' + (w[0] - '0' + 1) % 10);
    return w;
  }
  bool onStage() { return testsupport::shownById(*h.engine, "parental_gate"); }

  Harness h;
  testsupport::NoMissingAssets noMissing{h.files()};
  std::vector<bool> results;
};

}  // namespace

TEST(ParentalGateQuestions, ElevenOfTheFormTheGateNeeds) {
  const auto& list = ParentalGate::questions();
  ASSERT_EQ(list.size(), 11u);
  int products = 0, sums = 0, oneDigit = 0, twoDigit = 0;
  for (const auto& [q, a] : list) {
    SCOPED_TRACE(q);
    ASSERT_EQ(q.size(), 8u);  // "d o d = "
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(q[0])) &&
                std::isdigit(static_cast<unsigned char>(q[4])));
    EXPECT_EQ(q.substr(5), " = ");
    const int x = q[0] - '0', y = q[4] - '0';
    if (q.substr(1, 3) == " x ") {
      ++products;
      EXPECT_EQ(a, std::to_string(x * y));
    } else {
      ASSERT_EQ(q.substr(1, 3), " + ");
      ++sums;
      EXPECT_EQ(a, std::to_string(x + y));
    }
    (a.size() == 1 ? oneDigit : twoDigit)++;
  }
  EXPECT_EQ(products, 6);
  EXPECT_EQ(sums, 5);
  EXPECT_EQ(oneDigit, 7);
  EXPECT_EQ(twoDigit, 4);
}

TEST_F(GateTest, OneDigitAnswerIsJudgedAtOnce) {
  ParentalGate& g = open(1);
  const std::string question = g.question();
  type(wrongAnswer());
  EXPECT_TRUE(g.wrongShown());
  EXPECT_FALSE(g.inputEnabled());
  h.advance(ParentalGate::kLockoutMs);
  EXPECT_FALSE(g.wrongShown());
  EXPECT_EQ(g.input(), "");
  EXPECT_TRUE(g.inputEnabled());
  EXPECT_EQ(g.question(), question);  // a wrong answer keeps the question

  type(g.answer());
  EXPECT_FALSE(g.inputEnabled());
  EXPECT_TRUE(results.empty());  // called back only once the gate has gone
  h.advance(ParentalGate::kFadeMs);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(onStage());
  EXPECT_TRUE(g.removed());
}

TEST_F(GateTest, TwoDigitAnswerWaitsForTheSecondDigit) {
  ParentalGate& g = open(2);
  const std::string answer = g.answer();
  // The right first digit, then a wrong second one.
  type(answer.substr(0, 1));
  EXPECT_FALSE(g.wrongShown());
  EXPECT_EQ(g.input(), answer.substr(0, 1));
  type(std::string(1, static_cast<char>('0' + (answer[1] - '0' + 1) % 10)));
  EXPECT_TRUE(g.wrongShown());
  h.advance(ParentalGate::kLockoutMs);

  // A wrong first digit brings no reaction either; the right pair passes.
  type(wrongAnswer().substr(0, 1));
  EXPECT_FALSE(g.wrongShown());
  ASSERT_TRUE(h.tap("clear"));
  EXPECT_EQ(g.input(), "");
  type(answer);
  h.advance(ParentalGate::kFadeMs);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(GateTest, ClearRemovesOneDigitAndDoesNothingOnAnEmptyBox) {
  ParentalGate& g = open(2);
  ASSERT_TRUE(h.tap("clear"));
  EXPECT_EQ(g.input(), "");
  EXPECT_TRUE(g.inputEnabled());
  type(g.answer().substr(0, 1));
  ASSERT_TRUE(h.tap("clear"));
  EXPECT_EQ(g.input(), "");
  EXPECT_FALSE(g.wrongShown());

  // A press on clear released off it removes nothing; a finger that slides onto a key and lifts
  // there types that key.
  type("1");
  engine::Bounds clear = engine::findShownById(h.engine->stage(), "clear")->contentBounds();
  engine::Bounds key = engine::findShownById(h.engine->stage(), "key_5")->contentBounds();
  auto& touch = h.engine->touch();
  touch.inject(engine::TouchEvent::Began, (clear.xMin + clear.xMax) / 2, (clear.yMin + clear.yMax) / 2);
  touch.inject(engine::TouchEvent::Moved, clear.xMax + 60, clear.yMax + 60);
  touch.inject(engine::TouchEvent::Ended, clear.xMax + 60, clear.yMax + 60);
  EXPECT_EQ(g.input(), "1");
  ASSERT_TRUE(h.tap("clear"));
  touch.inject(engine::TouchEvent::Began, key.xMin - 100, key.yMin - 40);
  touch.inject(engine::TouchEvent::Moved, (key.xMin + key.xMax) / 2, (key.yMin + key.yMax) / 2);
  touch.inject(engine::TouchEvent::Ended, (key.xMin + key.xMax) / 2, (key.yMin + key.yMax) / 2);
  EXPECT_EQ(g.input(), "5");
}

TEST_F(GateTest, KeysDuringTheLockoutChangeNothing) {
  for (size_t digits : {1u, 2u}) {
    SCOPED_TRACE(digits);
    ParentalGate& g = open(digits);
    const std::string wrong = wrongAnswer();
    type(wrong);
    ASSERT_TRUE(g.wrongShown());
    type(g.answer());
    ASSERT_TRUE(h.tap("clear"));
    EXPECT_EQ(g.input(), wrong);
    EXPECT_TRUE(g.wrongShown());
    h.advance(ParentalGate::kLockoutMs);
    EXPECT_EQ(g.input(), "");
    EXPECT_TRUE(g.inputEnabled());
    EXPECT_TRUE(results.empty());
  }
}

TEST_F(GateTest, CloseDuringTheLockoutCallsBackFalseOnce) {
  ParentalGate& g = open(1);
  auto held = h.s().utility->parentalGate();
  type(wrongAnswer());
  h.advance(600);
  ASSERT_TRUE(h.tap("close"));
  // The lockout would have ended while the gate fades out: it neither resets the box nor opens
  // the keys again.
  h.advance(ParentalGate::kFadeMs);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(g.removed());
  EXPECT_TRUE(held->wrongShown());
  EXPECT_FALSE(held->inputEnabled());
  h.advance(2000);
  EXPECT_EQ(results, std::vector<bool>{false});
  h.quietMenu();
  EXPECT_EQ(h.engine->runtime().liveTimerCount(), 0u);
}

TEST_F(GateTest, TheGateAnswersOnceWhateverFollowsTheVerdict) {
  ParentalGate& g = open(1);
  type(g.answer());
  // The close button and the keys while the gate fades out.
  ASSERT_TRUE(h.tap("close"));
  h.advance(ParentalGate::kFadeMs + 500);
  EXPECT_EQ(results, std::vector<bool>{true});

  open(1);
  ASSERT_TRUE(h.tap("close"));
  ASSERT_TRUE(h.tap("close"));
  h.advance(ParentalGate::kFadeMs);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(GateTest, NothingBeneathTheGateCanBeTouched) {
  // The stand-in menu's items lie under the gate's backdrop.
  const auto& first = h.s().GAMESLIST->getGames().front()->getLevels().front().name;
  engine::DisplayObject* item = engine::findShownById(h.engine->stage(), first);
  ASSERT_NE(item, nullptr);
  engine::Bounds b = item->contentBounds();
  const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;

  h.s().utility->parentalCheck(h.s(), [this](bool ok) { results.push_back(ok); });
  h.engine->touch().tap(x, y);  // still fully transparent: it takes touches all the same
  h.advance(ParentalGate::kFadeMs);
  h.engine->touch().tap(x, y);
  h.advance(1000);
  EXPECT_EQ(h.scene(), "scene.MainScrollMenu");
  EXPECT_EQ(h.s().GAMESLIST->depth(), 0);
  EXPECT_TRUE(results.empty());
}

TEST_F(GateTest, ANewCheckReplacesTheGateStillUp) {
  open(1);
  auto first = h.s().utility->parentalGate();
  h.s().utility->parentalCheck(h.s(), [this](bool ok) { results.push_back(!ok); });
  EXPECT_TRUE(first->removed());
  int gates = 0;
  for (const auto& child : h.engine->stage().children()) gates += child->id == "parental_gate";
  EXPECT_EQ(gates, 1);
  h.advance(ParentalGate::kFadeMs);
  type(gate().answer());
  h.advance(ParentalGate::kFadeMs);
  EXPECT_EQ(results, std::vector<bool>{false});  // only the new gate's callback ran
}

// The settings gear's way in, driven by the headless driver: the stand-in menu has no gear yet,
// so the script's "gear" line does what the gear's release does.
TEST_F(GateTest, ScriptFromTheGearThroughTheRightAnswerToTheParentsScreenAndBack) {
  std::ostringstream out;
  engine::HeadlessDriver driver(*h.engine, out);
  driver.addCommand("gear", [this](const std::vector<std::string>&) {
    if (auto* gear = engine::findShownById(h.engine->stage(), "setting")) {
      engine::Bounds b = gear->contentBounds();
      h.engine->touch().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    } else {
      app::ParentsGuide::openBehindGate(h.s());
    }
    return std::string();
  });
  // Types the gate's answer on its keys.
  driver.addCommand("answer", [this, &driver](const std::vector<std::string>&) {
    auto g = h.s().utility->parentalGate();
    if (!g) return std::string("no gate");
    for (char c : g->answer()) {
      std::string err = driver.runLine("tapid key_" + std::string(1, c));
      if (!err.empty()) return err;
    }
    return std::string();
  });
  const char* script =
      "scene\n"
      "gear\n"
      "wait 300\n"
      "tapid key_0\n"
      "tapid close\n"
      "wait 400\n"
      "scene\n"
      "gear\n"
      "wait 300\n"
      "answer\n"
      "wait 800\n"
      "scene\n"
      "tapid close\n"
      "wait 600\n"
      "scene\n";
  EXPECT_EQ(driver.runText(script), 0);
  EXPECT_EQ(out.str(),
            "scene: scene.MainScrollMenu\n"
            "scene: scene.MainScrollMenu\n"
            "scene: scene.ParentsGuide\n"
            "scene: scene.MainScrollMenu\n");
  EXPECT_EQ(h.scenes().getScene("scene.ParentsGuide"), nullptr);  // removed once hidden
}
