#pragma once
// The bubble quest's bird row: a bird on the first of nine dots near the top of the screen.
// After each won round a star appears below the screen's middle, pops, flies turning into the
// bird's left edge and vanishes; the bird then hops one dot on, and the dots it has reached hide.
// Past the last dot it hops on beyond the row. The row is placed from its bounding box once, when
// made: neither the star nor a hop past the last dot shifts it.

#include <memory>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct BirdDef {
  PhaseCallback callback{};
};

class Bird : public WidgetGroup {
 public:
  static constexpr const char* kStarRotationComplete = "star_rotation_complete";
  static constexpr const char* kRestart = "restart";
  static constexpr const char* kDot = "assets/smart_quest/dot.png";
  static constexpr const char* kBird = "assets/smart_quest/bird.png";
  static constexpr const char* kStar = "assets/smart_quest/star.png";
  static constexpr float kStarSize = 60;
  static constexpr engine::Ms kStarFlight = 3708, kHop = 300;

  static std::shared_ptr<Bird> init(const WidgetContext& context, BirdDef def);

  // The row's bounding box when it was made, in its own coordinates.
  const engine::Bounds& madeBounds() const { return made_; }
  void rotateStar();
  void moveNextOnTap();
  void stopStarTrans();
  void stopImageMovement();
  void stop() override;

  const std::shared_ptr<engine::Image>& bird() const { return bird_; }
  const std::vector<std::shared_ptr<engine::Image>>& dots() const { return dots_; }
  const std::shared_ptr<engine::Image>& star() const { return star_; }

 private:
  Bird(const WidgetContext& context, BirdDef def);
  void starStep(int step);
  void send(const char* phase);

  const WidgetContext& context_;
  BirdDef def_;
  std::shared_ptr<engine::Image> bird_, star_;
  std::vector<std::shared_ptr<engine::Image>> dots_;
  engine::TransitionHandle starMove_, hop_;
  engine::Bounds made_;
};

}  // namespace app
