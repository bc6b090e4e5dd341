/*
 * Runs one question of the bubble quest. The constructor draws the category, the items and their
 * places; moveBubbleOnScreen then brings the bubbles in, picks the answer among the items shown
 * and speaks it through a chain of timers. Taps stay shut until the owner calls
 * setBubbleTouchState(true). The bubbles report back through onBubble, which spreads one bubble's
 * tap to its neighbours and tells the owner. answer_ links these parts: it is a 1-based item
 * index, and 0 means nothing has been asked yet.
 */
#include "app/sceneWidgets/SmartQuest/BubbleController.hpp"

#include <cmath>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

std::shared_ptr<BubbleController> BubbleController::init(const WidgetContext& context,
                                                         BubbleControllerDef def) {
  return std::shared_ptr<BubbleController>(new BubbleController(context, std::move(def)));
}

std::vector<BubbleController::SlotRange> BubbleController::slotRanges(int n) {
  // The x ranges leave gaps between them, so two bubble centres cannot fall in the same place. A
  // count other than 4 gets the three-slot layout.
  if (n == 4)
    return {{0.15f, 0.35f, -0.15f, 0.2f},
            {0.55f, 0.75f, -0.15f, 0.2f},
            {-0.35f, -0.15f, -0.15f, 0.2f},
            {-0.75f, -0.55f, -0.15f, 0.2f}};
  return {{-0.25f, 0.25f, -0.15f, 0.1f}, {0.45f, 0.65f, -0.15f, 0.1f}, {-0.65f, -0.45f, -0.15f, 0.1f}};
}

BubbleController::BubbleController(const WidgetContext& context, BubbleControllerDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  id = "bubbles";
  Utility& u = context.utility;
  const float w = context.geometry._w;
  category_ = u.randomInt(1, 2);
  const int n = u.randomInt(3, 4);
  const std::vector<QuestItem>& items = def_.data->items(category_);
  // These are 1-based item indices, hence the "- 1" at each lookup. QuestData::kMinItems makes
  // sure that four different ones can be drawn.
  shown_ = u.getRandomArray(n, static_cast<int>(items.size()));
  // A whole number within a range given in units of the half-width.
  auto within = [&](float a, float b) {
    // Rounding goes inwards, so the result cannot leave the range: with w = 510, 0.15 to 0.35 is
    // 76.5 to 178.5, and the draw is from 77 to 178.
    return static_cast<float>(
        u.randomInt(static_cast<int>(std::ceil(a * w)), static_cast<int>(std::floor(b * w))));
  };
  const std::vector<SlotRange> ranges = slotRanges(n);
  for (size_t i = 0; i < ranges.size(); ++i) {
    BubbleSlot s;
    s.x = within(ranges[i].x0, ranges[i].x1);
    s.y = within(ranges[i].y0, ranges[i].y1);
    s.width = u.randomInt(200, 300);
    slots_.push_back(s);
    const int item = shown_[i];
    auto b = BubbleObject::init(context, {.width = s.width,
                                          .cImagPath = items[static_cast<size_t>(item - 1)].answerImg,
                                          .detectBubbleImgValue = item,
                                          .callback = [this](const PhaseEvent& e) { onBubble(e); }});
    b->body()->id = "bubble_" + std::to_string(i + 1);
    b->setPosition(s.x, s.y);
    insert(b);
    bubbles_.push_back(b);
  }
}

const std::string& BubbleController::answerWord() const {
  static const std::string none;
  const std::vector<std::string>& words = def_.data->words(category_);
  // Before a question is picked answer_ is 0 and the static empty string is returned, which keeps
  // the reference valid.
  return answer_ >= 1 && answer_ <= static_cast<int>(words.size()) ? words[static_cast<size_t>(answer_ - 1)]
                                                                   : none;
}

void BubbleController::startActivity() {
  if (context_.sounds) context_.sounds->playInstruction("are_you_ready_to_explore", {});
}

void BubbleController::moveBubbleOnScreen(std::function<void()> grown) {
  tasks().timer(kAppear, [this, grown] {
    // grown is handed to every bubble, so it runs once per bubble, three or four times a round.
    // The bubbles wait another 1000 ms themselves and are full size 3010 ms after
    // moveBubbleOnScreen was called.
    for (auto& b : bubbles_) b->scaleUpBubble(grown);
    getQuestion();
    playQuestAudio();
  });
}

void BubbleController::getQuestion() {
  // Picks a position in shown_, not an item, so the answer is sure to be on screen: with shown_ =
  // {4, 1, 6} and pick = 2 the answer is item 1.
  const int pick = context_.utility.getRandomArray(1, static_cast<int>(shown_.size())).front();
  answer_ = shown_[static_cast<size_t>(pick - 1)];
  QuestionEvent e;
  e.phase = kQuestionName;
  e.target = this;
  e.questionText = answerWord();
  if (def_.callback) def_.callback(e);
  for (auto& b : bubbles_) b->getQuestionIndexValue(answer_);
}

void BubbleController::playQuestAudio() {
  tasks().timer(kTapOnThe, [this] {
    if (context_.sounds) context_.sounds->playInstruction("tap_on_the", {});
    // Nested so that the name follows the opening words: counted from playQuestAudio, these start
    // at 3000 ms and the name at 3730 ms.
    tasks().timer(kName, [this] { cQuestionAudio(); });
  });
}

void BubbleController::cQuestionAudio() {
  if (answer_ == 0 || !context_.sounds) return;
  context_.sounds->playInstruction(def_.data->items(category_)[static_cast<size_t>(answer_ - 1)].voiceKey,
                                   {});
}

void BubbleController::setBubbleTouchState(bool open) {
  // The delay holds for closing as well as opening. onBubble sets the gates directly, since a
  // right tap must close them at once.
  tasks().timer(kGateDelay, [this, open] {
    for (auto& b : bubbles_) b->setBubbleTouchState(open);
  });
}

void BubbleController::onBubble(const PhaseEvent& e) {
  if (e.phase == BubbleObject::kSetBubbleTouch) {
    // Every gate closes with the right tap, so a tap on another bubble while they shrink is not
    // taken for a wrong answer that would cut the praise.
    for (auto& b : bubbles_) b->setBubbleTouchState(false);
    if (def_.callback) def_.callback(PhaseEvent{kOnBubbleTouch, this});
    for (auto& b : bubbles_) b->scaleDownBubble();
  } else if (e.phase == BubbleObject::kStopTimer) {
    // The tapped bubble alone sends this phase, but the others have idle pulses waiting or running
    // too, and shrinking does not cancel those.
    for (auto& b : bubbles_) b->stopblinkObjTimer();
  } else if (e.phase == BubbleObject::kPlayCorrectVoice) {
    static const char* kPraise[3] = {"well_done", "great_job", "nice"};
    if (context_.sounds) context_.sounds->playSFX(kPraise[context_.utility.randomInt(1, 3) - 1]);
  } else if (e.phase == BubbleObject::kPlayWrongVoice) {
    if (context_.sounds) context_.sounds->playSFX("try_again");
  }
}

void BubbleController::stopTimer() {
  tasks().cancelAll();
}

void BubbleController::stopAnim() {
  for (auto& b : bubbles_) b->stop();
  stopTimer();
}

}  // namespace app
