#pragma once
// Helpers for tests that look at pixels: small generated pictures, and a tolerant comparison
// against a golden PNG (set PIMBOLO_UPDATE_GOLDEN=1 to rewrite goldens).

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct Rgba {
  int r, g, b, a;
};

// Reads one pixel of a PNG file.
inline Rgba pixelAt(const std::string& png, int x, int y) {
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) return {-1, -1, -1, -1};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  Rgba out{-1, -1, -1, -1};
  if (s && x >= 0 && y >= 0 && x < s->w && y < s->h) {
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    out = {p[0], p[1], p[2], p[3]};
  }
  SDL_FreeSurface(s);
  return out;
}

// A whole PNG read as RGBA bytes, row after row (empty when the file does not load).
struct PixelImage {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

inline PixelImage loadPixels(const std::filesystem::path& file) {
  PixelImage out;
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return out;
  out.w = s->w;
  out.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    out.px.insert(out.px.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return out;
}

// Writes a w x h PNG filled with one colour (a stand-in picture for tests).
inline bool writeSolidPng(const std::filesystem::path& path, int w, int h, Uint8 r, Uint8 g, Uint8 b,
                          Uint8 a = 255) {
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
  bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

struct ImageDiff {
  bool comparable = false;
  double meanAbs = 0;      // mean absolute difference per channel, 0..255
  double farFraction = 0;  // fraction of pixels with a channel off by more than 48
};

inline ImageDiff compareImages(const std::string& a, const std::string& b) {
  ImageDiff d;
  SDL_Surface* ra = IMG_Load(a.c_str());
  SDL_Surface* rb = IMG_Load(b.c_str());
  if (ra && rb && ra->w == rb->w && ra->h == rb->h) {
    SDL_Surface* sa = SDL_ConvertSurfaceFormat(ra, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_Surface* sb = SDL_ConvertSurfaceFormat(rb, SDL_PIXELFORMAT_ABGR8888, 0);
    double sum = 0;
    long far = 0;
    for (int y = 0; y < sa->h; ++y) {
      auto* pa = static_cast<Uint8*>(sa->pixels) + y * sa->pitch;
      auto* pb = static_cast<Uint8*>(sb->pixels) + y * sb->pitch;
      for (int x = 0; x < sa->w; ++x) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
          int diff = std::abs(int(pa[x * 4 + c]) - int(pb[x * 4 + c]));
          sum += diff;
          worst = std::max(worst, diff);
        }
        if (worst > 48) ++far;
      }
    }
    double n = double(sa->w) * sa->h;
    d = {true, sum / (n * 4), far / n};
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);
  }
  if (ra) SDL_FreeSurface(ra);
  if (rb) SDL_FreeSurface(rb);
  return d;
}

// Compares a rendered PNG with a golden one; with PIMBOLO_UPDATE_GOLDEN set, replaces the golden.
inline ImageDiff checkGolden(const std::string& rendered, const std::string& golden) {
  if (std::getenv("PIMBOLO_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::filesystem::copy_file(rendered, golden, std::filesystem::copy_options::overwrite_existing);
  }
  return compareImages(rendered, golden);
}

}  // namespace testsupport
