#pragma once
// How a scene comes on screen and what it is given; apart from Scene.hpp so that a file that
// only declares or subclasses a scene does not compile the JSON library.

#include <any>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Runtime.hpp"

namespace engine {

struct SceneOptions {
  std::string effect = "none";  // "none" or "fade"
  Ms time = 500;                // the whole change; a fade spends half of it on each scene
  nlohmann::json params = nlohmann::json::object();
  std::any payload;  // parameters that are not JSON (callbacks, shared handles)
};

}  // namespace engine
