#pragma once
// Where the kitchen's pictures lie.

#include <string>

namespace app::kitchen {

inline constexpr const char* kAssetFolder = "assets/kitchen_game/";
inline std::string picturePath(const std::string& name) {
  return kAssetFolder + name;
}

}  // namespace app::kitchen
