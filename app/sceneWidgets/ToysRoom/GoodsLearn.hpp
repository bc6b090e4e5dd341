#pragma once
// The toys room's round controller, at the screen centre: the think bubble and, above it, the
// cupboard with its nine toys. Each round asks one toy of the shelf, in the cupboard's order; a
// right drop is rewarded, the bubble shrinks and the round is reported as "nextRound". Past the
// ninth question (a catalogue of more than nine levels) the cupboard deals a new shelf and the
// round asks its first toy, so a round always has a question.
//
// Timeline: the welcome at start; toy k grows from 500 + 300 k - 1 ms with "pop_2"; when the
// ninth has grown the second instruction plays and the bubble grows, and the gate opens 4500 ms
// later. From a later round's start: the praise (every other round or so), the next question
// 1000 ms later, the gate open once the bubble has grown.

#include <memory>
#include <optional>

#include "app/sceneWidgets/RoundController.hpp"
#include "app/sceneWidgets/ToysRoom/GoodsData.hpp"
#include "app/sceneWidgets/ToysRoom/RandomGoodsInCupBoard.hpp"
#include "app/sceneWidgets/ToysRoom/ShowQuestions.hpp"

namespace app {

struct GoodsLearnDef {
  RoundControllerDef round;
  std::optional<GoodsData> data{};  // none: the shipped resource
};

class GoodsLearn : public RoundController {
 public:
  static constexpr const char* kNextRoundPhase = "nextRound";
  static constexpr engine::Ms kToysAfter = 500, kIntroGate = 4500, kNextQuestionAfter = 1000;

  static std::shared_ptr<GoodsLearn> init(const WidgetContext& context, GoodsLearnDef def);

  void start() override;
  void playNextLevel();
  void nextRound() override { playNextLevel(); }
  const char* nextRoundPhase() const override { return kNextRoundPhase; }
  // Cancels the instruction, toy and question timers.
  void stopTimer();

  bool intro() const { return intro_; }
  const std::optional<GoodsData>& data() const { return data_; }
  const std::shared_ptr<RandomGoodsInCupBoard>& cupboard() const { return cupboard_; }
  const std::shared_ptr<ShowQuestions>& bubble() const { return bubble_; }

 private:
  GoodsLearn(const WidgetContext& context, GoodsLearnDef def);
  void stopContent() override;
  void toysShown();
  void showBubble();
  void onCupboard(const PhaseEvent& e);

  std::optional<GoodsData> data_;
  std::shared_ptr<ShowQuestions> bubble_;
  std::shared_ptr<RandomGoodsInCupBoard> cupboard_;
  bool intro_ = true;
  engine::TimerHandle instructionTimer_, toyShowTimer_, questionShowTimer_;
};

}  // namespace app
