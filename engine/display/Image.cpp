#include "engine/display/Image.hpp"

#include <SDL_image.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/files/Files.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

void Image::draw(Renderer& r, const Affine& m, float alpha) const {
  r.drawImage(name_, m, width(), height(), tint, alpha, blendMode);
}

bool Image::coversTarget(Renderer& r, const Affine& m, float alpha) const {
  return alpha >= 1 && tint.get().a >= 1 && blendMode == BlendMode::Normal && r.imageIsOpaque(name_) &&
         r.boxCoversTarget(m, width(), height());
}

void Image::dumpFields(nlohmann::json& j) const {
  j["image"] = name_;
  const Color c = tint;
  if (c.r != 1 || c.g != 1 || c.b != 1 || c.a != 1) j["tint"] = {c.r, c.g, c.b, c.a};
}

std::optional<std::pair<int, int>> imageFileSize(const Files& files, const std::string& name) {
  auto path = files.findImage(name, 1.0f);
  if (!path) return std::nullopt;
  // By file, not by name: two sets of folders can give one name two different files.
  static std::mutex mutex;
  static std::map<std::string, std::optional<std::pair<int, int>>> cache;
  std::string key = path->string();
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::optional<std::pair<int, int>> size;
  if (SDL_Surface* s = IMG_Load(key.c_str())) {
    size = std::make_pair(s->w, s->h);
    SDL_FreeSurface(s);
  }
  cache[key] = size;
  return size;
}

}  // namespace engine
