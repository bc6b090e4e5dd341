#pragma once
// The road trip's two pieces. A kid stands at the middle of its feet: its position is that point
// and it grows about it. A van's position is the middle of its picture. Each keeps its own
// animations and its own confetti, which its stop ends. A van waiting off screen is hidden.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;
class ConfettiParticles;

struct KidDef {
  ImageSpec data;  // the record's answerImg, 100 x 190
  int index = 0;   // the record's position, from 1: the match key
  std::string soundColorId{};
};

class Kid : public WidgetGroup {
 public:
  static constexpr float normalScale = 1, upScale = 1.2f;
  static std::shared_ptr<Kid> init(const WidgetContext& context, KidDef def);

  int index() const { return def_.index; }
  const std::string& soundColorId() const { return def_.soundColorId; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  float height() const { return def_.data.height; }

  bool isEnabled = false;          // on the bench
  float intialX = 0, intialY = 0;  // its bench place
  float basicX = 0, basicY = 0;    // its waiting place off screen

  // After the delay it grows from 0.01 to 1 in 500 ms, bursting 50 confetti upward from its
  // middle as it starts; then it pulses until stopped, and done is called.
  void growIn(engine::Ms delay, std::function<void()> done);
  // To 1.1 and back to 1, 600 ms each, until stopped.
  void pulse();
  void stopPulse();
  // Back to (x, y) in 200 ms, then done.
  void flyBack(float x, float y, std::function<void()> done);
  // Into the seat of a van whose middle is (x - 25, y): feet to (x, y - 105) in 380 ms, then
  // raised(), then feet to (x, y + 52.5) in 350 ms back at scale 1, both out-circ; then done.
  void moveIntoSeat(float x, float y, std::function<void()> raised, std::function<void()> done);
  // Hidden and off the bench at its waiting place.
  void sendToWaiting();
  void stop() override;

 private:
  Kid(const WidgetContext& context, KidDef def);
  void beat(bool up);
  ConfettiParticles& confetti();

  const WidgetContext& context_;
  KidDef def_;
  std::shared_ptr<engine::Image> picture_;
  std::shared_ptr<ConfettiParticles> confetti_;
  engine::TransitionHandle pulse_;
};

struct BusDef {
  ImageSpec data;     // the record's questionImg, 600 x 289
  ImageSpec kidData;  // the record's answerImg: the kid seen through the window on the way off
  int index = 0;
  std::string soundColorId{};
};

class Bus : public WidgetGroup {
 public:
  // Where the seated kid's picture centre sits, from the van's middle.
  static constexpr float kSeatX = 25, kSeatY = -42.5f;
  static constexpr float kRockRise = 35;
  static constexpr engine::Ms kRockMs = 630;
  static std::shared_ptr<Bus> init(const WidgetContext& context, BusDef def);

  int index() const { return def_.index; }
  const std::string& soundColorId() const { return def_.soundColorId; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  // The kid seen through the window while the van drives off; null otherwise.
  const std::shared_ptr<engine::Image>& seatedKid() const { return seatedKid_; }
  ConfettiParticles* confettiGroup() const { return confetti_.get(); }

  // Drives to x in 1500 ms (in-out-sine), squashes to 0.9 in x and back, 60 ms each, then done.
  void driveIn(float x, std::function<void()> done);
  // 1.1 in 15 ms and back, both out-back.
  void scaleUp();
  void scaleDown();
  // The bounce: 1.1 in 200 ms and back in 190 ms (out-back) with 100 confetti out in a circle.
  void bounce(std::function<void()> done);
  // The seated kid in the window, the confetti stream 1400 ms on, and after 1550 ms the drive
  // to x in 4200 ms while it rocks; cheer is called as the rocking starts, done on arrival.
  void driveOff(float x, std::function<void()> cheer, std::function<void()> done);
  // Stops the rocking and the stream's timer and removes the seated kid.
  void clearTrip();
  // Back to its waiting place, still and clean.
  void wait(float x, float y);
  void stop() override;

 private:
  Bus(const WidgetContext& context, BusDef def);
  void rock(bool up);
  ConfettiParticles& confetti();

  const WidgetContext& context_;
  BusDef def_;
  std::shared_ptr<engine::Image> picture_, seatedKid_;
  std::shared_ptr<ConfettiParticles> confetti_;
  engine::TransitionHandle rock_, scale_;
  engine::TimerHandle stream_;
  float rockBase_ = 0;
};

}  // namespace app
