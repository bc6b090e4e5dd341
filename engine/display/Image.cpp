#include "engine/display/Image.hpp"

#include <SDL_image.h>

#include <cstring>
#include <fstream>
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
  // The box first: asking whether the picture is opaque decodes it.
  return alpha >= 1 && tint.get().a >= 1 && blendMode == BlendMode::Normal &&
         r.boxCoversTarget(m, width(), height()) && r.imageIsOpaque(name_);
}

void Image::dumpFields(nlohmann::json& j) const {
  j["image"] = name_;
  const Color c = tint;
  if (c.r != 1 || c.g != 1 || c.b != 1 || c.a != 1) j["tint"] = {c.r, c.g, c.b, c.a};
}

std::optional<std::pair<int, int>> pictureHeaderSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  auto byte = [&]() -> int {
    char c;
    return in.get(c) ? static_cast<unsigned char>(c) : -1;
  };
  auto be16 = [&]() -> long {
    int a = byte(), b = byte();
    return a < 0 || b < 0 ? -1 : (long(a) << 8) | b;
  };
  auto valid = [](long w, long h) -> std::optional<std::pair<int, int>> {
    if (w <= 0 || h <= 0 || w > (1L << 24) || h > (1L << 24)) return std::nullopt;
    return std::make_pair(int(w), int(h));
  };
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), 2)) return std::nullopt;
  if (head[0] == 0x89 && head[1] == 'P') {
    // PNG: the signature, then the IHDR chunk with the width and height, big-endian.
    if (!in.read(reinterpret_cast<char*>(head + 2), 22)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return std::nullopt;
    auto be32 = [&](int at) {
      return (long(head[at]) << 24) | (long(head[at + 1]) << 16) | (long(head[at + 2]) << 8) | head[at + 3];
    };
    return valid(be32(16), be32(20));
  }
  if (head[0] == 0xFF && head[1] == 0xD8) {
    // JPEG: the segments up to the first start-of-frame, which holds the height and width.
    for (int segments = 0; segments < 4096; ++segments) {
      int m = byte();
      while (m == 0xFF) m = byte();  // fill bytes before a marker
      if (m < 0) return std::nullopt;
      if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
      if (m == 0xD9 || m == 0xDA) return std::nullopt;                   // image data before a frame
      long len = be16();
      if (len < 2) return std::nullopt;
      bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
      if (frame) {
        if (byte() < 0) return std::nullopt;  // sample precision
        long h = be16(), w = be16();
        return valid(w, h);
      }
      in.seekg(len - 2, std::ios::cur);
      if (!in) return std::nullopt;
    }
  }
  return std::nullopt;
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
  std::optional<std::pair<int, int>> size = pictureHeaderSize(*path);
  if (!size) {
    // Neither PNG nor JPEG, or a header that does not say: the decoder knows.
    if (SDL_Surface* s = IMG_Load(key.c_str())) {
      size = std::make_pair(s->w, s->h);
      SDL_FreeSurface(s);
    }
  }
  cache[key] = size;
  return size;
}

}  // namespace engine
