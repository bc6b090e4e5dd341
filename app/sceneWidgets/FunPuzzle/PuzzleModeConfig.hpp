#pragma once
// `sceneWidgets.FunPuzzle.PuzzleModeConfig`: one level of the picture puzzle. It deals the
// level's things in one random order, in batches of three when the level says so (eight come as
// 3, 3 and 2, four as 3 and 1) and otherwise all at once; each batch is played by its own
// PuzzleController, whose group stays above the earlier ones so their filled pictures remain.
// Before the level's first piece the instruction is spoken once, 750 ms after the first batch's
// silhouettes have appeared; the first piece comes when that instruction ends in any way (also
// cut, or at once when its key has no sound), never after stop. Later batches deliver their
// first piece at once. It reports "next_Round" once, when its last batch is done; it has no
// next-level operation (the scene builds a new one).

#include <deque>
#include <memory>
#include <vector>

#include "app/sceneWidgets/FunPuzzle/Data.hpp"
#include "app/sceneWidgets/FunPuzzle/PuzzleController.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct WidgetContext;

struct PuzzleModeConfigDef {
  PuzzleLevel data;
  PhaseCallback callback{};
};

class PuzzleModeConfig : public WidgetGroup {
 public:
  static constexpr const char* kNextRound = "next_Round";
  static constexpr int kBatch = 3;
  static constexpr engine::Ms kInstructionDelayMs = 750;

  static std::shared_ptr<PuzzleModeConfig> init(const WidgetContext& context, PuzzleModeConfigDef def);

  // Deals and starts the first batch.
  void defineLevelObj();
  // Stops every batch (pieces, silhouettes, board, bursts) and the instruction timer.
  void stop() override;

  const PuzzleLevel& data() const { return data_; }
  const std::deque<PuzzleThing>& queue() const { return queue_; }
  // Every batch dealt so far, the current one last.
  const std::vector<std::shared_ptr<PuzzleController>>& batches() const { return batches_; }
  const std::shared_ptr<PuzzleController>& current() const { return current_; }
  int batchSize() const { return batchSize_; }
  bool instructionDue() const { return playInstruction_; }

 private:
  PuzzleModeConfig(const WidgetContext& context, PuzzleModeConfigDef def);
  void getObjects();
  void insertData(std::vector<PuzzleThing>& batch);
  void checkRemainingObjInArr();
  void initializeQuestions(std::vector<PuzzleThing> batch);
  void onBatch(const PhaseEvent& e);
  void report(const char* phase);

  const WidgetContext& context_;
  PuzzleLevel data_;
  PhaseCallback callback_;
  std::deque<PuzzleThing> queue_;
  std::vector<std::shared_ptr<PuzzleController>> batches_;
  std::shared_ptr<PuzzleController> current_;
  engine::TimerHandle instructionTimer_;
  int batchSize_ = kBatch;
  bool playInstruction_ = true;
  bool stopped_ = false;
  bool reported_ = false;
};

}  // namespace app
