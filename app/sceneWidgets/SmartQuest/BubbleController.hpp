#pragma once
// One round of the bubble quest: draws a category, three or four bubbles in the slots of their
// count with different items, and the answer among them; brings the bubbles in, names the answer
// ("tap on the", then its name) and opens the bubbles' gates; handles the bubbles' phases. A new
// controller is made for every round; stopAnim cancels everything it and its bubbles started.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/SmartQuest/BubbleObject.hpp"
#include "app/sceneWidgets/SmartQuest/QuestData.hpp"

namespace app {

struct BubbleSlot {
  float x = 0, y = 0;  // relative to the screen centre
  int width = 250;
};

struct BubbleControllerDef {
  const QuestData* data = nullptr;  // outlives the controller
  PhaseCallback callback{};         // "question_name" (with the word) and "on_bubble_touch"
};

struct QuestionEvent : PhaseEvent {
  std::string questionText;
};

class BubbleController : public WidgetGroup {
 public:
  static constexpr const char* kQuestionName = "question_name";
  static constexpr const char* kOnBubbleTouch = "on_bubble_touch";
  static constexpr engine::Ms kAppear = 1000, kTapOnThe = 3000, kName = 730, kGateDelay = 1800;

  static std::shared_ptr<BubbleController> init(const WidgetContext& context, BubbleControllerDef def);
  // The slot ranges (fractions of _w) of a round of n bubbles.
  struct SlotRange {
    float x0, x1, y0, y1;
  };
  static std::vector<SlotRange> slotRanges(int n);

  void startActivity();
  void moveBubbleOnScreen(std::function<void()> grown);
  void getQuestion();
  void playQuestAudio();
  void cQuestionAudio();
  void setBubbleTouchState(bool open);
  void stopTimer();
  void stopAnim();
  void stop() override { stopAnim(); }

  int category() const { return category_; }
  int answer() const { return answer_; }
  const std::string& answerWord() const;
  const std::vector<BubbleSlot>& slots() const { return slots_; }
  const std::vector<std::shared_ptr<BubbleObject>>& bubbles() const { return bubbles_; }

 private:
  BubbleController(const WidgetContext& context, BubbleControllerDef def);
  void onBubble(const PhaseEvent& e);

  const WidgetContext& context_;
  BubbleControllerDef def_;
  int category_ = 1, answer_ = 0;
  std::vector<BubbleSlot> slots_;
  std::vector<int> shown_;
  std::vector<std::shared_ptr<BubbleObject>> bubbles_;
};

}  // namespace app
