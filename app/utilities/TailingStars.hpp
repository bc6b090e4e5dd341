#pragma once
// The star trail: small stars that burst out where a finger touches the menu's background or
// scrolls it. A group on the stage above every screen; it takes no touches itself.
//
// A press bursts five stars; a move bursts three once the finger is more than 35 units from the
// last burst. The stars of one burst are all different, fly one travel distance in random
// directions, 30 ms apart, shrinking as they go (600 ms), and are removed when the last is done.

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace engine {
class Image;
}

namespace app {

class Utility;
struct WidgetContext;

class TailingStars : public WidgetGroup {
 public:
  static constexpr int kPressStars = 5, kMoveStars = 3;
  static constexpr float kMinTravelBetweenBursts = 35;
  static constexpr float kStarSize = 25;
  static constexpr engine::Ms kFlightMs = 600, kStaggerMs = 30;

  struct Touch {
    float x = 0, y = 0;
    engine::TouchEvent::Phase phase = engine::TouchEvent::Began;
  };

  // Makes the trail on top of the context's stage and returns it.
  static std::shared_ptr<TailingStars> init(const WidgetContext& context);

  void play(const Touch& event);
  void play(const engine::TouchEvent& e) { play(Touch{e.x, e.y, e.phase}); }
  // Ends every live burst at once.
  void stop() override;

  size_t liveBursts() const { return bursts_.size(); }
  engine::Point lastBurstPoint() const { return last_; }

 private:
  TailingStars(engine::Runtime& rt, Utility& utility);
  struct Burst {
    std::vector<std::shared_ptr<engine::Image>> stars;  // a removed star's flight ends with it
    int flying = 0;
  };
  void burst(float x, float y, int count, int minDistance, int maxDistance);
  void end(const std::shared_ptr<Burst>& b);

  Utility& utility_;
  std::vector<std::string> pictures_;  // shuffled in place for every burst
  std::list<std::shared_ptr<Burst>> bursts_;
  engine::Point last_{0, 0};
};

}  // namespace app
