#pragma once
// The bubble quest's round controller, at the screen centre: each round a new bubble controller
// brings in three or four picture bubbles, the word board slides up with the answer's name and
// the name is spoken; the right bubble sends the star to the bird row, the bird hops and the
// round is reported. A tap on the board says the name again and is not consumed. The bird row
// lasts the visit; the bubbles and the board are made anew each round.
//
// Timeline from T0 (the round's start): bubbles appear from T0 + 1000 and have grown at + 3010,
// the board is up at + 3760, "tap_on_the" at + 4000 and the name at + 4730, the board answers
// from + 5460 and the bubbles from + 5560. From a right tap: the star reaches the bird after
// 3708 ms and the hop ends 300 ms later, when the round is reported.

#include <memory>
#include <optional>

#include "app/sceneWidgets/RoundController.hpp"
#include "app/sceneWidgets/SmartQuest/Bird.hpp"
#include "app/sceneWidgets/SmartQuest/BubbleController.hpp"
#include "app/sceneWidgets/SmartQuest/BubbleQuestion.hpp"
#include "app/sceneWidgets/SmartQuest/QuestData.hpp"

namespace app {

struct SmartQuestGameDef {
  RoundControllerDef round;
  std::optional<QuestData> data{};  // none: the shipped resource
};

class SmartQuestGame : public RoundController {
 public:
  static constexpr engine::Ms kBoardGateDelay = 1700;

  static std::shared_ptr<SmartQuestGame> init(const WidgetContext& context, SmartQuestGameDef def);

  void start() override;
  void restartScene();
  void nextRound() override { restartScene(); }
  void setBoardTouchState(bool open) { boardGate_ = open; }
  bool boardOpen() const { return boardGate_; }

  const std::shared_ptr<BubbleController>& bubbles() const { return bubbles_; }
  const std::shared_ptr<BubbleQuestion>& board() const { return board_; }
  const std::shared_ptr<Bird>& bird() const { return bird_; }
  const std::optional<QuestData>& data() const { return data_; }

 private:
  SmartQuestGame(const WidgetContext& context, SmartQuestGameDef def);
  void stopContent() override;
  void newBubbles();
  void grown();
  void onBubbles(const PhaseEvent& e);
  void onBird(const PhaseEvent& e);

  std::optional<QuestData> data_;
  std::shared_ptr<BubbleController> bubbles_;
  std::shared_ptr<BubbleQuestion> board_;
  std::shared_ptr<Bird> bird_;
  bool boardGate_ = false;
  bool slideIn_ = false;
  engine::TimerHandle boardGateTimer_;
};

}  // namespace app
