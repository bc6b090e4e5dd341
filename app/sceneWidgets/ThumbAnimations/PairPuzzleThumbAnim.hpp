#pragma once
// The pair puzzle thumbnail's animation, a small conveyor: six toys come out of the machine one
// after another, ride the belt to its right end while fading out over the last 700 ms, and go
// back behind the machine for their next trip.

#include <array>
#include <memory>

#include "app/sceneWidgets/ThumbAnimations/ThumbAnimation.hpp"

namespace engine {
class Image;
}

namespace app {

class PairPuzzleThumbAnim : public ThumbAnimation {
 public:
  static constexpr float kStartX = -150, kEndX = 150, kObjectY = 20;
  static constexpr engine::Ms kStaggerMs = 900;  // between two objects' first trips, and between trips
  static constexpr engine::Ms kRideMs = 4700;
  static constexpr engine::Ms kFadeDelayMs = 4000;
  static constexpr engine::Ms kFadeMs = 700;
  static const std::array<const char*, 6>& objectPictures();

  static std::shared_ptr<PairPuzzleThumbAnim> init(const WidgetContext& context,
                                                   const ThumbAnimationDef& def = {});

  void start() override;
  void reset() override;
  void stop() override;

  const std::array<std::shared_ptr<engine::Image>, 6>& objects() const { return objects_; }

 private:
  PairPuzzleThumbAnim(const WidgetContext& context, const ThumbAnimationDef& def);
  void trip(size_t i);
  std::array<std::shared_ptr<engine::Image>, 6> objects_;
};

}  // namespace app
