#pragma once
// The pointing hand that shows a child where to drag a piece or which item to tap: it glides from
// a start point to a target at 0.15 units a millisecond, presses there (scale 0.8 in 200 ms, then
// a 200 ms fade) while a ring spreads from the target (radius 30, scale 0.1 to 1.2 and alpha 1 to 0
// in 400 ms), and plays again 1000 ms after each ring, three plays in all.
//
// The hand stands on the stage's top level, above every screen, so its points are content
// coordinates (a point on a scaled board is converted first: DisplayObject::localToContent). Its
// ring is made on the top level too. One hand serves one hint:
//
//   In an ActivityScene, the scene holds it and withdraws it on hide:
//     showHintHand({.startX = from.x, .startY = from.y, .endX = to.x, .endY = to.y});
//     ... when the child acts: clearHintHand();
//   A widget that runs the hints itself holds the hand and withdraws it in its own stop():
//     if (hand_) hand_->withdraw();
//     hand_ = HintHand::init(ctx);
//     hand_->start({...});
//
// After its third ring a hand stays invisible on the target until it is withdrawn; starting a
// spent hand plays once more without repeating, so a new hint takes a new hand.

#include <memory>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

struct WidgetContext;

// The two ends of a glide, in content coordinates; a value not given is 0.
struct HintPoints {
  float startX = 0, startY = 0;
  float endX = 0, endY = 0;
};

struct HintHandDef {
  HintPoints points;  // only stored: start() gives the points again
};

class HintHand : public WidgetGroup {
 public:
  static constexpr const char* kId = "hint_hand";
  static constexpr const char* kRingId = "hint_ring";
  static constexpr const char* kPicture = "assets/hint_hand.png";
  static constexpr float kPictureSize = 100;   // units, both sides: the picture's own size
  static constexpr float kPictureOffset = 20;  // units right of and below the origin, the fingertip
  static constexpr float kSquareSize = 110;
  static constexpr double kGlideSpeed = 0.15;  // units per millisecond
  static constexpr float kPressScale = 0.8f;
  static constexpr engine::Ms kPressMs = 200, kFadeMs = 200;
  static constexpr float kRingRadius = 30, kRingStroke = 4, kRingStartScale = 0.1f, kRingEndScale = 1.2f;
  static constexpr engine::Ms kRingMs = 400;
  static constexpr engine::Ms kRepeatMs = 1000;  // from the end of one ring to the next glide
  static constexpr int kPlays = 3;

  // A new hand on the context's stage, on top, hidden (alpha 0) and still.
  static std::shared_ptr<HintHand> init(const WidgetContext& context, HintHandDef def = {});

  // One play from the start point to the end point; 1000 ms after its ring the next play begins,
  // while fewer than three rings have ended.
  void start(HintPoints points);
  void start() override { start(points_); }
  // Cancels the glide, the press and the ring (which disappears at once, the count unchanged) and
  // the pending repeat. The hand stays where it is; withdraw also removes it.
  void stop() override;
  // Stops the hand and removes it from the screen: how an owner withdraws a hint.
  void withdraw();

  void stopRepeatTimer();
  void removeFocusedCircle();
  // The ring at the end point; when it has grown, the count rises and the next play is due.
  void playFocused();
  // The press at the end point: the shrink, then the ring and the hand's fade together.
  void hideHand();

  // Rings that have ended since the hand was made (never reset).
  int playCount() const { return playCount_; }
  const HintPoints& points() const { return points_; }
  // The ring while it shows, else null.
  const std::shared_ptr<engine::Circle>& circle() const { return circle_; }
  const engine::TransitionHandle& handTransition() const { return handTransition_; }
  const engine::TransitionHandle& hideHandTransition() const { return hideHandTransition_; }
  const engine::TransitionHandle& focusedCircleTransition() const { return focusedCircleTransition_; }
  bool repeatPending() const { return repeatTimer_ && repeatTimer_->active(); }
  // The glide's length for a distance: d / 0.15 ms, to the nearest millisecond.
  static engine::Ms glideMs(double distance);

 private:
  HintHand(const WidgetContext& context, HintHandDef def);

  engine::Group& stage_;
  HintPoints points_;
  std::shared_ptr<engine::Rect> square_;
  std::shared_ptr<engine::Image> picture_;
  std::shared_ptr<engine::Circle> circle_;
  engine::TransitionHandle handTransition_, hideHandTransition_, focusedCircleTransition_;
  engine::TimerHandle repeatTimer_;
  int playCount_ = 0;
};

}  // namespace app
