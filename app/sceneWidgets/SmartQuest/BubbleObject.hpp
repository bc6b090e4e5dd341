#pragma once
// A picture bubble of the bubble quest. The bubble group stays at its slot; its body (the
// see-through bubble with the item's picture in it) grows in, drifts within 40 x 75 units of the
// slot, pulses its picture once when left alone, takes the child's tap and shrinks away. The body
// carries the bubble's id and its touch listener: while the gate is open a touch that ends on it
// counts, wherever it began, and is consumed; while closed, touches go through to what lies under.
// A right tap bursts confetti that stays in view while the body shrinks.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

class ConfettiParticles;
struct WidgetContext;

struct BubbleObjectDef {
  int width = 250;               // the bubble picture's side before scaling, 200 to 300
  std::string cImagPath{};       // the item's picture
  int detectBubbleImgValue = 0;  // the item's index
  PhaseCallback callback{};      // the bubble's phases
};

class BubbleObject : public WidgetGroup {
 public:
  static constexpr const char* kBubble = "assets/smart_quest/bubble.png";
  static constexpr const char* kSetBubbleTouch = "setBubbleTouch";
  static constexpr const char* kStopTimer = "stopTimer";
  static constexpr const char* kPlayCorrectVoice = "play_correct_voice";
  static constexpr const char* kPlayWrongVoice = "play_wrong_voice";
  static constexpr float kGrown = 0.65f;
  static constexpr engine::Ms kIdlePulse = 5000;

  static std::shared_ptr<BubbleObject> init(const WidgetContext& context, BubbleObjectDef def);

  // After 1000 ms: opaque in 10 ms, grown in 1000 ms; then grown(), the drift and the idle pulse.
  void scaleUpBubble(std::function<void()> grown = {});
  // Shrinks in 500 ms, still drifting; then hidden, its gate closed, its moves cancelled.
  void scaleDownBubble();
  void moveBubble();
  void setScaleAnimationTimer();
  void stopblinkObjTimer();
  void setBubbleTouchState(bool open) { gate_ = open; }
  bool touchOpen() const { return gate_; }
  void getQuestionIndexValue(int index) { answer_ = index; }
  void confettiOnRightAns(float x, float y);
  void stopBubbleTrans();
  void stop() override;

  int itemIndex() const { return def_.detectBubbleImgValue; }
  const std::shared_ptr<engine::Group>& body() const { return body_; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  const std::shared_ptr<ConfettiParticles>& confetti() const { return confetti_; }
  // Times the idle pulse has begun.
  int pulses() const { return pulses_; }

 private:
  BubbleObject(const WidgetContext& context, BubbleObjectDef def);
  bool onTouch(const engine::TouchEvent& e);
  void send(const char* phase);
  void blinkObjectInsideBubble(int left);

  const WidgetContext& context_;
  BubbleObjectDef def_;
  std::shared_ptr<engine::Group> body_;
  std::shared_ptr<engine::Image> picture_;
  std::shared_ptr<ConfettiParticles> confetti_;
  engine::TransitionHandle scale_, drift_, pulse_;
  engine::TimerHandle idle_;
  bool gate_ = false;
  int answer_ = 0;
  int pulses_ = 0;
};

}  // namespace app
