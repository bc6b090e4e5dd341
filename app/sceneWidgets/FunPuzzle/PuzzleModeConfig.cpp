/*
 * Deals a level's things from a shuffled queue into batches and plays each batch through its own
 * PuzzleController. Control runs in a loop: defineLevelObj fills a batch and starts its
 * controller, whose phase events come back to onBatch, and the phase for remaining objects deals
 * again until the queue is empty and the level reports. The first request for the instruction is
 * held until the speech ends, and later ones are answered straight away. Once stopped_ is set,
 * deals, batch events and reports are ignored.
 */
#include "app/sceneWidgets/FunPuzzle/PuzzleModeConfig.hpp"

#include "app/sceneWidgets/RoundController.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

std::shared_ptr<PuzzleModeConfig> PuzzleModeConfig::init(const WidgetContext& context,
                                                         PuzzleModeConfigDef def) {
  return std::shared_ptr<PuzzleModeConfig>(new PuzzleModeConfig(context, std::move(def)));
}

PuzzleModeConfig::PuzzleModeConfig(const WidgetContext& context, PuzzleModeConfigDef def)
    : WidgetGroup(context.runtime),
      context_(context),
      data_(std::move(def.data)),
      callback_(std::move(def.callback)) {
  id = "puzzle_level";
  // The drawn positions count from 1, hence the i - 1 below. An empty level skips the draw and
  // leaves the queue empty.
  const int n = static_cast<int>(data_.levelData.size());
  if (n > 0)
    for (int i : context.utility.getRandomArray(n, n))
      queue_.push_back(data_.levelData[static_cast<size_t>(i - 1)]);
}

void PuzzleModeConfig::defineLevelObj() {
  if (stopped_) return;
  getObjects();
}

void PuzzleModeConfig::getObjects() {
  std::vector<PuzzleThing> batch;
  insertData(batch);
  initializeQuestions(std::move(batch));
}

void PuzzleModeConfig::insertData(std::vector<PuzzleThing>& batch) {
  // Fixed before the loop because popping shrinks the queue: measured against the live size, an
  // all-at-once deal of 8 would stop at 4.
  const size_t take = data_.threeObjAtOnces ? static_cast<size_t>(batchSize_) : queue_.size();
  while (batch.size() < take && !queue_.empty()) {
    batch.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
}

void PuzzleModeConfig::initializeQuestions(std::vector<PuzzleThing> batch) {
  current_ = PuzzleController::init(
      context_, {.data = std::move(batch), .callback = [this](const PhaseEvent& e) { onBatch(e); }});
  insert(current_);
  batches_.push_back(current_);
  // Started only after current_ is set, because onBatch reads current_ to find the batch it must
  // answer.
  current_->start();
}

void PuzzleModeConfig::onBatch(const PhaseEvent& e) {
  if (stopped_) return;
  if (e.phase == PuzzleController::kMoveRemainingObj) {
    checkRemainingObjInArr();
    return;
  }
  if (e.phase != PuzzleController::kPlayInstruction) return;
  // Binds the answer to this batch, without keeping it alive, even if current_ has moved on when
  // the sound ends.
  std::weak_ptr<PuzzleController> batch = current_;
  auto deliver = [batch] {
    if (auto c = batch.lock()) c->moveAnswerOnScreeen();
  };
  if (!playInstruction_) {
    deliver();
    return;
  }
  playInstruction_ = false;
  instructionTimer_ = tasks().timer(kInstructionDelayMs, [this, deliver] {
    if (!context_.sounds) {
      deliver();
      return;
    }
    // The first piece waits for the instruction, however it ends: a sound cut short or one that
    // cannot play must not leave the level without a piece. After stop the guard drops it.
    context_.sounds->playInstruction(data_.soundId,
                                     tasks().guard([deliver](const engine::SoundCompletion&) { deliver(); }));
  });
}

void PuzzleModeConfig::checkRemainingObjInArr() {
  if (queue_.empty()) {
    report(kNextRound);
    return;
  }
  if (static_cast<int>(queue_.size()) < batchSize_) batchSize_ = static_cast<int>(queue_.size());
  getObjects();
}

void PuzzleModeConfig::report(const char* phase) {
  if (stopped_ || reported_ || !callback_) return;
  // Set before the call, so a callback that leads back here cannot report twice.
  reported_ = true;
  callback_(PhaseEvent{phase, this});
}

void PuzzleModeConfig::stop() {
  // Set first, so events raised while the batches stop are dropped by onBatch.
  stopped_ = true;
  if (instructionTimer_) instructionTimer_->cancel();
  for (auto& b : batches_) b->stop();
  stopWidgetsUnder(*this);
  WidgetGroup::stop();
}

}  // namespace app
