#pragma once
// Spiralling coloured circles: a burst of small tinted circles that leave a point one after
// another, spiral outward to their own radius on the frame clock and fade there. The fun puzzle
// and the pair puzzle play them where a piece lands.
//
//   auto circles = CirclesCirculerAnimation::multipleInit(*s.widgets);
//   view->insert(circles);
//   circles->start({.numOfCircle = 25, .x = 300, .y = 200, .onComplete = {}});
//   ...
//   circles->stop();  // on hide

#include <functional>
#include <memory>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

class Utility;
struct WidgetContext;

struct CircleBurstOptions {
  int numOfCircle = 10;
  float x = 0, y = 0;                // the centre
  std::function<void()> onComplete;  // once, when the burst's last circle has faded
};

// One burst (made by singleInit; only the multiple group uses it directly).
class CircleBurst : public WidgetGroup {
 public:
  static constexpr const char* kPicture = "assets/congratulations/white_circle/circle.png";

  struct Circle {
    std::shared_ptr<engine::Group> obj;  // placed on the spiral; the picture inside carries the point
    int startCount = 0;                  // raised by 1 every frame
    float randomStart = 0;               // it moves once startCount reaches this
    float startRadius = 0;
    int endRadius = 0;
    float deltaX = 0;
    int randomAngle = 0;
    float startTime = 0;  // the angle clock
    bool radiusFixed = false;
  };

  // Takes the completion first; a burst that already runs only takes the new completion.
  void start(const CircleBurstOptions& options);
  using WidgetGroup::start;
  // Cancels the fades, removes the circles and leaves the frame clock.
  void stop() override;
  void reset() override;
  void getCircleToMoveRandomPoint(int count, float x, float y);

  bool runtimeStarted() const { return runtimeStarted_; }
  const std::vector<Circle>& circles() const { return circles_; }

 private:
  friend class CirclesCirculerAnimation;
  CircleBurst(engine::Runtime& rt, Utility& utility) : WidgetGroup(rt), utility_(utility) {}
  void step();
  void finish();
  Utility& utility_;
  std::vector<Circle> circles_;
  std::function<void()> onComplete_;
  bool runtimeStarted_ = false;
};

// The group from multipleInit: any number of bursts side by side.
class CirclesCirculerAnimation : public WidgetGroup {
 public:
  static std::shared_ptr<CirclesCirculerAnimation> multipleInit(const WidgetContext& context);
  static std::shared_ptr<CircleBurst> singleInit(const WidgetContext& context);

  // Makes, inserts and starts a new burst.
  std::shared_ptr<CircleBurst> start(const CircleBurstOptions& options);
  using WidgetGroup::start;
  // Stops every burst, removes them all and forgets them.
  void stop() override;

  const std::vector<std::shared_ptr<CircleBurst>>& bursts() const { return bursts_; }

 private:
  explicit CirclesCirculerAnimation(const WidgetContext& context);
  const WidgetContext& context_;
  std::vector<std::shared_ptr<CircleBurst>> bursts_;
};

}  // namespace app
