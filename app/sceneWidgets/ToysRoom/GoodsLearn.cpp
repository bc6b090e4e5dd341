/*
 * Drives the rounds of the toy game by passing control between the cupboard, which holds the toys
 * and the order of questions, and the bubble, which shows the toy asked for. A correct drop
 * shrinks the bubble and reports the round; playNextLevel then picks the next question after a
 * pause. Callbacks that can arrive late test stopped() first.
 */
#include "app/sceneWidgets/ToysRoom/GoodsLearn.hpp"

#include "app/utilities/utilities.hpp"
#include "engine/core/Handles.hpp"
#include "engine/platform/Console.hpp"

namespace app {

std::shared_ptr<GoodsLearn> GoodsLearn::init(const WidgetContext& context, GoodsLearnDef def) {
  return std::shared_ptr<GoodsLearn>(new GoodsLearn(context, std::move(def)));
}

GoodsLearn::GoodsLearn(const WidgetContext& context, GoodsLearnDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data ? std::move(def.data) : GoodsData::load(ItemCheck::from(context, {}))) {
  // Without usable data neither widget is created, so later code must test data_ or the pointers
  // before using them.
  if (!data_) return;
  bubble_ = ShowQuestions::init(context, *data_);
  insert(bubble_);
  // The cupboard receives a pointer into data_, so data_ must not be replaced while the cupboard
  // lives.
  cupboard_ = RandomGoodsInCupBoard::init(
      context, {.data = &*data_, .callback = [this](const PhaseEvent& e) { onCupboard(e); }});
  insert(cupboard_);
  bubble_->createQuestion(cupboard_->getFirstQIndex());
}

void GoodsLearn::start() {
  if (!data_) {
    engine::consoleLine("toys room: its toys' list cannot be used; leaving for the menu");
    reportNoRound();
    return;
  }
  playInstruction("welcome_to_the_bens_toy_room");
  toyShowTimer_ = tasks().timer(kToysAfter, [this] { cupboard_->showToys([this] { toysShown(); }); });
}

void GoodsLearn::toysShown() {
  if (stopped()) return;
  playInstruction("drag_which_toy_ben_think");
  showBubble();
  instructionTimer_ = tasks().timer(kIntroGate, [this] {
    intro_ = false;
    cupboard_->setGoodsTouchState(true);
  });
}

void GoodsLearn::showBubble() {
  const engine::Point at = cupboard_->bubbleAnchor();
  // During the intro the grown bubble does not open touch; the timer in toysShown does so and
  // clears intro_. In later rounds this callback is what opens it.
  bubble_->showQuestion(at.x, at.y, [this] {
    if (!intro_ && !stopped()) cupboard_->setGoodsTouchState(true);
  });
}

void GoodsLearn::playNextLevel() {
  if (stopped() || !data_) return;
  Utility& u = context().utility;
  // One draw in two gives praise, chosen at random from the three lines.
  if (u.randomInt(1, 2) == 2) {
    static const char* kPraise[3] = {"keep_up_the_good_work", "you_got_it", "keep_going"};
    playInstruction(kPraise[u.randomInt(1, 3) - 1]);
  }
  questionShowTimer_ = tasks().timer(kNextQuestionAfter, [this] {
    // A result of 0 means that the shelf has no question left.
    int toy = cupboard_->setNextQuestion();
    if (toy != 0) {
      bubble_->createQuestion(toy);
      showBubble();
      return;
    }
    // Every toy of this shelf has been asked: a new shelf, and its first toy.
    cupboard_->dealShelf();
    // Must follow dealShelf, so that the question comes from the new shelf. The bubble appears
    // only after the new toys have been shown.
    bubble_->createQuestion(cupboard_->getFirstQIndex());
    cupboard_->showToys([this] {
      if (!stopped()) showBubble();
    });
  });
}

void GoodsLearn::onCupboard(const PhaseEvent& e) {
  if (stopped() || e.phase != RandomGoodsInCupBoard::kCorrect) return;
  // The round is reported after the bubble has shrunk, so the next question cannot replace its
  // picture in full view.
  bubble_->scaleDownQuestion([this] { reportNextRound(); });
}

void GoodsLearn::stopTimer() {
  engine::cancelAndReset(instructionTimer_);
  engine::cancelAndReset(toyShowTimer_);
  engine::cancelAndReset(questionShowTimer_);
}

void GoodsLearn::stopContent() {
  stopTimer();
  if (bubble_) bubble_->stop();
  if (cupboard_) cupboard_->stop();
}

}  // namespace app
