#include "engine/display/Image.hpp"

#include <SDL_image.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/render/Assets.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

void Image::draw(Renderer& r, const Affine& m, float alpha) const {
  r.drawImage(name_, m, width(), height(), tint, alpha, blendMode);
}

void Image::dumpFields(nlohmann::json& j) const { j["image"] = name_; }

std::optional<std::pair<int, int>> imageFileSize(const std::string& name) {
  static std::map<std::string, std::optional<std::pair<int, int>>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::optional<std::pair<int, int>> size;
  if (auto path = Assets::instance().findImage(name, 1.0f)) {
    if (SDL_Surface* s = IMG_Load(path->string().c_str())) {
      size = std::make_pair(s->w, s->h);
      SDL_FreeSurface(s);
    }
  }
  cache[name] = size;
  return size;
}

}  // namespace engine
