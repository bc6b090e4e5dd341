/*
 * Runs the bubble quest by passing control between three widgets. The bubble controller names the
 * question, which makes the word board, and reports a touch, which starts the bird's star; the
 * bird's events then send the board back and ask for the next round. slideIn_ lets the board slide
 * in once per round, and boardGate_ decides whether a tap on the board speaks the name. Without
 * usable data no widgets are made, so start() reports that there is no round.
 */
#include "app/sceneWidgets/SmartQuest/SmartQuestGame.hpp"

#include "app/Geometry.hpp"
#include "engine/platform/Console.hpp"

namespace app {

std::shared_ptr<SmartQuestGame> SmartQuestGame::init(const WidgetContext& context, SmartQuestGameDef def) {
  return std::shared_ptr<SmartQuestGame>(new SmartQuestGame(context, std::move(def)));
}

SmartQuestGame::SmartQuestGame(const WidgetContext& context, SmartQuestGameDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data ? std::move(def.data) : QuestData::load(ItemCheck::from(context))) {
  // bubbles_ and bird_ stay null after this return, which is why later code tests data_ or the
  // pointers first.
  if (!data_) return;
  newBubbles();
  bird_ = Bird::init(context, {.callback = [this](const PhaseEvent& e) { onBird(e); }});
  // Placed once from the row's box when made: its box is centred across, its top 28 below the
  // screen's top.
  const engine::Bounds b = bird_->madeBounds();
  // Example: a box from -10 to 50 has height 60 and middle 20, so y is -_h + 30 + 28 - 20 = -_h +
  // 38, and its top edge at -10 lands on -_h + 28.
  bird_->setPosition(-(b.xMin + b.xMax) / 2,
                     -context.geometry._h + b.height() / 2 + 28 - (b.yMin + b.yMax) / 2);
  insert(bird_);
  slideIn_ = true;
}

void SmartQuestGame::newBubbles() {
  // The controller gets a pointer into data_, so data_ must stay in place while the bubbles live.
  bubbles_ = BubbleController::init(
      context(), {.data = &*data_, .callback = [this](const PhaseEvent& e) { onBubbles(e); }});
  insert(bubbles_);
}

void SmartQuestGame::start() {
  if (!data_) {
    engine::consoleLine("bubble quest: its item list cannot be used; leaving for the menu");
    reportNoRound();
    return;
  }
  bubbles_->startActivity();
  bubbles_->moveBubbleOnScreen([this] { grown(); });
}

void SmartQuestGame::restartScene() {
  if (stopped() || !data_) return;
  bubbles_->stopAnim();
  bubbles_->removeSelf();
  newBubbles();
  bubbles_->moveBubbleOnScreen([this] { grown(); });
  slideIn_ = true;
}

void SmartQuestGame::grown() {
  // Clearing the flag makes a second call in the same round do nothing.
  if (!slideIn_ || !board_) return;
  slideIn_ = false;
  // Held weakly, so a slide that ends after its bubbles are gone opens no touch on them.
  std::weak_ptr<BubbleController> round = bubbles_;
  board_->moveQuestionOnScreen([this, round](bool) {
    if (auto b = round.lock()) b->setBubbleTouchState(true);
    // At most one gate timer is kept pending.
    if (boardGateTimer_) boardGateTimer_->cancel();
    boardGateTimer_ = tasks().timer(kBoardGateDelay, [this] { setBoardTouchState(true); });
  });
}

void SmartQuestGame::onBubbles(const PhaseEvent& e) {
  if (stopped()) return;
  if (e.phase == BubbleController::kQuestionName) {
    const auto& q = static_cast<const QuestionEvent&>(e);
    if (board_) {
      board_->stop();
      board_->removeSelf();
    }
    board_ = BubbleQuestion::init(context(), {.boardQuestion = q.questionText});
    insert(board_);
    std::weak_ptr<BubbleController> round = bubbles_;
    board_->strip()->addTouchListener([this, round](const engine::TouchEvent& t) {
      if (t.phase == engine::TouchEvent::Ended && boardGate_ && !stopped())
        if (auto b = round.lock()) b->cQuestionAudio();
      return false;
    });
  } else if (e.phase == BubbleController::kOnBubbleTouch) {
    bird_->toFront();
    bird_->rotateStar();
    setBoardTouchState(false);
  }
}

void SmartQuestGame::onBird(const PhaseEvent& e) {
  if (stopped()) return;
  if (e.phase == Bird::kStarRotationComplete) {
    if (board_) board_->sendQuestionBoardtoBack();
  } else if (e.phase == Bird::kRestart) {
    reportNextRound();
  }
}

void SmartQuestGame::stopContent() {
  // The board does not exist before the first question, and the other widgets are missing without
  // data.
  if (board_) board_->stop();
  if (boardGateTimer_) boardGateTimer_->cancel();
  if (bubbles_) bubbles_->stopAnim();
  if (bird_) bird_->stop();
}

}  // namespace app
