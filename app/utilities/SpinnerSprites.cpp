/*
 * Wraps the looping sprite animation that the spinners play and pause.
 */
#include "app/utilities/SpinnerSprites.hpp"

#include "app/assets/loading_anim.hpp"

namespace app {

SpinnerSprites::SpinnerSprites(engine::Runtime& rt) {
  engine::SpriteSequence loading;
  loading.name = kSequence;
  loading.start = 1;
  loading.count = 8;
  // Milliseconds for the whole sequence: 1000 over eight frames is 125 a frame.
  loading.time = 1000;
  loading.loopCount = 0;
  sprite_ = engine::make<engine::Sprite>(this, rt, assets::loading_anim().imageSheet(kTexture),
                                         std::vector<engine::SpriteSequence>{loading});
  sprite_->xScale = sprite_->yScale = 0.37f;
}

}  // namespace app
