#pragma once
// The loading animation's sheet: eight 150 x 150 frames, "loading_1" to "loading_8", on a
// 456 x 456 texture ("assets/loading_anim.png", named by the spinner).

#include "app/assets/SpriteSheetData.hpp"

namespace app::assets {

const SpriteSheetData& loading_anim();

}  // namespace app::assets
