#pragma once
// A question picture of the pair puzzle: a toy riding the belt. It waits behind the machine until
// the belt has run long enough for its place in the ride order, then moves 7 units every frame the
// belt runs and comes round again from the far left. It is matchable from the first frame it
// stands on the open stretch until it reaches the closing band near the right edge; the band is
// wider than one step, so no picture jumps it. Motion is counted in frames, never in time, so a
// paused belt keeps the spacing of the pictures.

#include <memory>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct PairPuzzleQuestionDef {
  ImageSpec data;  // the toy's questionImg, 140 x 140
  int index = 0;   // the toy's place in the list: the match key
  int place = 1;   // its place in the ride order, 1 to riders
  int riders = 8;  // pictures on the belt
};

class PairPuzzleQuestion : public WidgetGroup {
 public:
  static constexpr float kStartX = -571, kStartY = -62;
  static constexpr float kOpenFrom = -400, kOpenTo = 385;   // where it becomes matchable
  static constexpr float kCloseFrom = 640, kCloseTo = 655;  // where it stops being matchable

  static std::shared_ptr<PairPuzzleQuestion> init(const WidgetContext& context, PairPuzzleQuestionDef def);

  // One frame of the belt.
  void moveCQuestionNext();
  // Fades to alpha 0 in 700 ms.
  void cQObjHide();
  void setCQShowState(bool on) { isShown = on; }
  bool isCQShowned() const { return isShown; }

  int index() const { return index_; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

  int startCount = 0;   // frames counted while the belt runs, from the ride place
  int randomStart = 0;  // 38 x the ride place: it stands still until startCount reaches this
  float moveSpeed = 7;  // units a frame
  float endRadius = 0;  // 120 x the riders; past it by half the width, it comes round again
  bool isShown = false;
  bool isCallBackExecuted = false;  // the crossing flag of the matchable window

 private:
  PairPuzzleQuestion(const WidgetContext& context, PairPuzzleQuestionDef def);
  int index_;
  float halfWidth_;
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace app
