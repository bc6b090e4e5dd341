#pragma once
// The car wash's pieces: the barriers, the van with its surface (mud, soap bubbles, water drops)
// and sparkle stars, and the three tools. The tools never change the van: every move is reported
// to the controller, which applies the van's soap, rinse or dry rule, and every release asks the
// controller whether the tool's work is done (the one kind of report that answers).
// Positions: the controller's frame has its origin at the screen centre; the van's frame at the
// van's centre, which stands at (0, 150) in the controller's frame while it is washed.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

struct WidgetContext;

// A report that answers: the all-done queries. Every other report is a PhaseCallback.
using PhaseQuery = std::function<bool(const PhaseEvent&)>;

struct CarWashCallbacks {
  PhaseCallback callBack{};
  PhaseQuery query{};
};

class WashBarrier : public WidgetGroup {
 public:
  static std::shared_ptr<WashBarrier> init(const WidgetContext& context);
  void openBarrier(std::function<void()> done);
  void closeBarrier(std::function<void()> done);
  void setPillerLightVisibility(bool on) { green_->isVisible = on; }
  const std::shared_ptr<engine::Image>& arm() const { return arm_; }
  const std::shared_ptr<engine::Image>& greenLight() const { return green_; }

 private:
  explicit WashBarrier(const WidgetContext& context);
  void turn(float to, std::function<void()> done);
  std::shared_ptr<engine::Image> arm_, green_;
};

struct SurfBubble {
  std::shared_ptr<engine::Image> picture;
  int count = 1, maxCount = 12;
  bool isBubblePopped = false, isHided = false, isMovedDown = false;
};
struct WaterDrop {
  std::shared_ptr<engine::Image> picture;
  bool isHided = false, isMovedDown = false;
};

class Van : public WidgetGroup {
 public:
  static constexpr int kBubbles = 800, kDrops = 100, kStars = 10;
  static std::shared_ptr<Van> init(const WidgetContext& context, CarWashCallbacks cb);

  void moveVanOnScreen();
  void moveVanOut();
  void rotateVanTyre(engine::Ms time, engine::Ms delay, engine::Easing easing, float rotation);
  void makeStars();
  void showSparkleEffect();
  // The surface rules, given the tool's position in the controller's frame and (for the blower)
  // the current size of its drawing.
  void spawnSurfBubbles(float brushX, float brushY);
  void hideSurfBubbles(float showerX, float showerY);
  void hideWaterDrop(float blowerX, float blowerY, float blowerW, float blowerH);
  bool isSurfBubblesActivated() const;

  std::vector<SurfBubble>& sendSurfBubbles() { return bubbles_; }
  std::vector<WaterDrop>& sendUpdatedWaterDrop() { return drops_; }
  const std::shared_ptr<engine::Image>& mud() const { return mud_; }
  const std::vector<std::shared_ptr<engine::Image>>& stars() const { return stars_; }
  const std::vector<std::pair<int, int>>& starSpots() const { return spots_; }
  const std::shared_ptr<engine::Rect>& rinseMarker() const { return rinse_; }
  const std::shared_ptr<engine::Rect>& dryMarker() const { return dry_; }

 private:
  Van(const WidgetContext& context, CarWashCallbacks cb);
  void report(const char* phase);
  static bool nearMarker(const engine::Affine& toScreen, const engine::Point& marker,
                         const engine::DisplayObject& item);
  const WidgetContext& context_;
  CarWashCallbacks cb_;
  std::vector<std::shared_ptr<engine::Image>> tyres_, stars_;
  std::vector<int> starSizes_;
  std::vector<std::pair<int, int>> spots_;
  std::shared_ptr<engine::Image> mud_;
  std::shared_ptr<engine::Rect> rinse_, dry_;
  std::shared_ptr<engine::Group> surface_;
  std::vector<SurfBubble> bubbles_;
  std::vector<WaterDrop> drops_;
  bool dropsStarted_ = false;
};

// What the three tools share: a gate, the touch listener on the whole tool, the looped sound
// while held, and the query at every release.
class CarWashTool : public WidgetGroup {
 public:
  void activateTouch(bool open) { gate_ = open; }
  bool gateOpen() const { return gate_; }
  bool held() const { return held_; }

 protected:
  CarWashTool(const WidgetContext& context, CarWashCallbacks cb, const char* loop);
  void listen();
  void unlisten() { listening_ = false; }
  void report(const char* phase);
  bool ask(const char* phase);
  void swish();
  virtual void began() {}
  virtual void moved(float x, float y) = 0;
  virtual void released() = 0;
  const WidgetContext& context_;
  CarWashCallbacks cb_;

 private:
  bool onTouch(const engine::TouchEvent& e);
  const char* loop_;
  bool gate_ = false, held_ = false, listening_ = false, hasListener_ = false;
  int touchId_ = 0;
};

class WashingBrush : public CarWashTool {
 public:
  static std::shared_ptr<WashingBrush> init(const WidgetContext& context, CarWashCallbacks cb);
  void moveBrushOnScreen();
  void moveBrushBackInScreen();
  void moveWashingBrushOut();
  void rotateSubBrushes();
  void stopEnterFrameListener();
  void stop() override;
  bool isPicked = false;
  const std::vector<std::shared_ptr<engine::Image>>& subBrushes() const { return subs_; }

 private:
  WashingBrush(const WidgetContext& context, CarWashCallbacks cb);
  void began() override { isPicked = true; }
  void moved(float x, float y) override;
  void released() override;
  std::vector<std::shared_ptr<engine::Image>> subs_;
  float angle_ = 3;
  std::optional<engine::FrameListenerId> spin_;
};

class WaterShower : public CarWashTool {
 public:
  static constexpr int kRain = 550;
  static std::shared_ptr<WaterShower> init(const WidgetContext& context, CarWashCallbacks cb);
  void activateWaterShower();
  void waterDropAnim();
  void stopwaterDropAnim();
  void getWaterShowerBack();
  void hideWaterShower();
  void stop() override;
  size_t rainFalling() const;

 private:
  WaterShower(const WidgetContext& context, CarWashCallbacks cb);
  void began() override { waterDropAnim(); }
  void moved(float x, float y) override;
  void released() override;
  void fall(size_t i);
  std::shared_ptr<engine::Image> head_;
  std::shared_ptr<engine::Group> rain_;
  std::vector<std::shared_ptr<engine::Image>> drops_;
  std::vector<engine::TransitionHandle> falls_;
  Tasks rainTasks_;
};

class Blower : public CarWashTool {
 public:
  static std::shared_ptr<Blower> init(const WidgetContext& context, CarWashCallbacks cb);
  void spawnBlower();
  void getBlowerBack();
  void moveBlowerOut();
  void stop() override;
  // The size of its drawing in its own frame, unscaled.
  std::pair<float, float> drawingSize() const;
  const std::vector<std::shared_ptr<engine::Group>>& waves() const { return waves_; }

 private:
  Blower(const WidgetContext& context, CarWashCallbacks cb);
  void began() override;
  void moved(float x, float y) override;
  void released() override;
  void fanStep();
  void swingWave(const std::shared_ptr<engine::Group>& w, float from);
  void stopWaves();
  void resetWaves();
  std::shared_ptr<engine::Group> body_;
  std::shared_ptr<engine::Image> fan_;
  std::vector<std::shared_ptr<engine::Group>> waves_;
  float fanAngle_ = 0;
  Tasks fanTasks_, waveTasks_;
};

}  // namespace app
