#pragma once
// The loading spinner's sprite: the eight frames of "assets/loading_anim.png" turning once a
// second, without end, at scale 0.37 (about 55 units square). It does not run until played.

#include <memory>

#include "engine/display/Sprite.hpp"

namespace app {

class SpinnerSprites : public engine::Group {
 public:
  static constexpr const char* kTexture = "assets/loading_anim.png";
  static constexpr const char* kSequence = "loading";

  explicit SpinnerSprites(engine::Runtime& rt);
  static std::shared_ptr<SpinnerSprites> init(engine::Runtime& rt) {
    return std::make_shared<SpinnerSprites>(rt);
  }

  void play() { sprite_->play(); }
  // Pauses on the current frame.
  void stop() { sprite_->pause(); }
  const engine::SpritePtr& sprite() const { return sprite_; }

 private:
  engine::SpritePtr sprite_;
};

}  // namespace app
