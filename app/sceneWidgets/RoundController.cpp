/*
 * Gates what a round controller does on one flag, stopped_: once it is set, reports and sounds
 * become no-ops and the input gate cannot reopen. Derived controllers reach the scene through
 * report and the sound system through the play methods, so they need no checks of their own.
 */
#include "app/sceneWidgets/RoundController.hpp"

#include "app/utilities/SoundController.hpp"

namespace app {

RoundController::RoundController(const WidgetContext& context, RoundControllerDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {}

void stopWidgetsUnder(engine::Group& root) {
  // A copy: a widget's stop may take children out of the group.
  std::vector<engine::ObjectPtr> children = root.children();
  for (const engine::ObjectPtr& c : children) {
    auto* group = dynamic_cast<engine::Group*>(c.get());
    if (!group) continue;
    // Plain groups are entered too, because a widget may sit several groups down.
    stopWidgetsUnder(*group);
    if (auto* w = dynamic_cast<WidgetGroup*>(group)) w->stop();
  }
}

void RoundController::stop() {
  if (stopped_) return;
  // Set before the rest, so that a report or sound requested during the shutdown is dropped and a
  // nested call to stop returns at once.
  stopped_ = true;
  touchOpen_ = false;
  stopContent();
  stopWidgetsUnder(*this);
  tasks().cancelAll();
}

void RoundController::report(const std::string& phase) {
  if (stopped_ || !def_.callback) return;
  PhaseEvent e{phase, this};
  def_.callback(e);
}

void RoundController::reportNextRound() {
  if (stopped_) return;
  // Counted before the report, so a callback that reads roundsReported sees the round just won.
  ++roundsReported_;
  report(nextRoundPhase());
}

void RoundController::reportNoRound() {
  report(kNoRound);
}

bool RoundController::takeFirstRound() {
  bool was = firstRound_;
  firstRound_ = false;
  return was;
}

void RoundController::playInstruction(const std::string& key, engine::SoundCallback onComplete) {
  if (stopped_ || !context_.sounds) return;
  engine::SoundCallback guarded;
  // Ties the completion to this controller's tasks, which stop cancels. An empty completion is
  // passed on empty, not wrapped.
  if (onComplete) guarded = tasks().guard(std::move(onComplete));
  context_.sounds->playInstruction(key, std::move(guarded));
}

void RoundController::playWord(const std::string& key) {
  if (!stopped_ && context_.sounds) context_.sounds->playWord(key);
}

void RoundController::playSFX(const std::string& key) {
  if (!stopped_ && context_.sounds) context_.sounds->playSFX(key);
}

void RoundController::playYay() {
  if (!stopped_ && context_.sounds) context_.sounds->playYay();
}

}  // namespace app
