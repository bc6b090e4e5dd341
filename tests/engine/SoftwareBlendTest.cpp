// The software renderer blends unscaled copies into its target itself, faster than SDL's copy;
// the pixels must be those of SDL's own blended copy, bit for bit, for every alpha over every
// pixel beneath, with and without a tint or a fade, wherever the copy lands.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/files/Files.hpp"
#include "engine/render/Blend.hpp"
#include "engine/render/Renderer.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 300, kH = 120;

Uint32 mix(uint32_t n) {
  n ^= n >> 15, n *= 0x2c1b3c6du, n ^= n >> 12, n *= 0x297a2d39u, n ^= n >> 15;
  return n;
}

// A target over a busy pattern of every alpha (on an XRGB target the top byte is there but
// nothing reads it).
struct Target {
  explicit Target(Uint32 format) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = mix(uint32_t(y * kW + x));
    sdl = SDL_CreateSoftwareRenderer(surface);
  }
  ~Target() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  std::vector<Uint32> pixels() const {
    SDL_RenderFlush(sdl);
    std::vector<Uint32> out;
    for (int y = 0; y < kH; ++y) {
      auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
      out.insert(out.end(), row, row + kW);
    }
    return out;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
};

// Every alpha from 0 to 255 along a row, over colours that change from pixel to pixel.
SDL_Surface* everyAlpha(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint32 a = y % 5 == 0 ? 255u : y % 5 == 1 ? 0u : Uint32(x * 256 / w + y * 7) & 255;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          (a << 24) | (mix(uint32_t(x * 977 + y)) & 0xffffff);
    }
  return s;
}

// An opaque middle in a rim of every alpha, with clear rounded corners; the middle starts at
// (left, top) and leaves `right` columns and `bottom` rows of rim.
SDL_Surface* opaqueMiddle(int w, int h, int left, int top, int right, int bottom) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = std::max({0, 8 - x, x - (w - 9)}), dy = std::max({0, 8 - y, y - (h - 9)});
      const bool middle = x >= left && x < w - right && y >= top && y < h - bottom;
      const Uint32 a = dx * dx + dy * dy > 64 ? 0u : middle ? 255u : Uint32(x * 37 + y * 11) & 255;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          (a << 24) | (mix(uint32_t(x * 131 + y * 7)) & 0xffffff);
    }
  return s;
}

}  // namespace

// Each case is drawn with a picture of every alpha and with one whose opaque middle is copied
// rather than blended.
TEST(SoftwareBlend, UnscaledCopiesGiveSdlsPixels) {
  testsupport::TempDir tmp;
  fs::create_directories(tmp.path() / "assets");
  for (const char* name : {"alpha", "middle"}) {
    SDL_Surface* pic = name[0] == 'a' ? everyAlpha(256, 60) : opaqueMiddle(256, 60, 5, 4, 6, 3);
    const std::string file = std::string("assets/") + name + ".png";
    IMG_SavePNG(pic, (tmp.path() / file).string().c_str());
    Files files{{tmp.path()}, {}};
    Fonts fonts(files);

    struct Case {
      const char* what;
      float x, y;
      Color tint;
      float alpha;
      bool clip = false;
      bool part = false;  // a part of the texture, as a sprite's frame
      Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    };
    const Color white{1, 1, 1, 1};
    const Case cases[] = {
        {"plain", 20, 30, white, 1},
        {"faded", 20, 30, white, 0.37f},
        {"tinted", 20, 30, {0.9f, 0.3f, 0.6f, 1}, 1},
        {"tinted and faded", 20, 30, {0.2f, 1, 0.75f, 1}, 0.8f},
        {"on fractions", 20.6f, 30.4f, white, 1},
        {"partly off the top left", -30.5f, -20.2f, white, 1},
        {"partly off the bottom right", 150.25f, 90.75f, white, 1},
        {"tinted, partly off the bottom right", 150.25f, 90.75f, {1, 0.5f, 1, 1}, 1},
        {"faded, partly off the right", 150, 20, white, 0.5f},
        {"tinted, partly off the left", -40, 20, {1, 0.5f, 1, 1}, 1},
        {"tinted, partly off the bottom", 10, 90, {1, 0.5f, 1, 1}, 1},
        {"plain, partly off the right", 150, 20, white, 1},
        {"plain, partly off the left", -40, 20, white, 1},
        {"plain, partly off the bottom", 10, 90, white, 1},
        {"under a clip", 10.2f, 5.8f, white, 0.5f, true},
        {"plain under a clip", 10.2f, 5.8f, white, 1, true},
        {"plain under a clip that cuts into the middle", 100, 10, white, 1, true},
        {"a part of it", 33, 12, white, 1, false, true},
        {"a part of it under a clip", 3, 2, white, 0.6f, true, true},
        {"on a target without alpha", 20, 30, white, 1, false, false, SDL_PIXELFORMAT_RGB888},
        {"faded on a target without alpha", -7, 71, white, 0.5f, false, false, SDL_PIXELFORMAT_RGB888},
    };
    // Fractions are ones whose sums floats hold exactly, so that both sides copy unscaled.
    const SDL_Rect part{17, 9, 140, 33};
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << name << ", " << c.what);
      Target own(c.format), sdl(c.format);
      {
        Renderer r(own.sdl, files, fonts, own.surface);
        if (c.clip) r.pushClip(Bounds{30, 20, 220, 80});
        if (c.part)
          r.drawTexture(r.imageTexture(file), &part, Affine::translate(c.x, c.y), float(part.w),
                        float(part.h), c.tint, c.alpha, BlendMode::Normal);
        else
          r.drawImage(file, Affine::translate(c.x, c.y), 256, 60, c.tint, c.alpha, BlendMode::Normal);
        if (c.clip) r.popClip();
      }

      // The same through SDL directly.
      if (c.clip) {
        SDL_Rect clip{30, 20, 190, 60};
        SDL_RenderSetClipRect(sdl.sdl, &clip);
      }
      SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl.sdl, pic);
      auto q = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(tex, q(c.tint.r), q(c.tint.g), q(c.tint.b));
      SDL_SetTextureAlphaMod(tex, q(c.alpha));
      const SDL_FRect dst{c.x, c.y, c.part ? float(part.w) : 256.0f, c.part ? float(part.h) : 60.0f};
      SDL_RenderCopyF(sdl.sdl, tex, c.part ? &part : nullptr, &dst);
      SDL_DestroyTexture(tex);

      const auto a = own.pixels(), b = sdl.pixels();
      const Uint32 seen = c.format == SDL_PIXELFORMAT_RGB888 ? 0xffffffu : 0xffffffffu;
      size_t differ = 0, first = 0;
      for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] & seen) != (b[i] & seen) && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "first at (" << first % kW << ", " << first / kW << "): " << std::hex
                            << a[first] << " against " << b[first];
    }
    SDL_FreeSurface(pic);
  }
}

// Straight pixels composited at a rectangle (a mask's result, a paint layer's stroke) go the same
// way, and so does every length of row the wide loop and its tail split between them.
TEST(SoftwareBlend, RowsOfEveryLengthAndStraightPixelsGiveSdlsPixels) {
  SDL_Surface* src = everyAlpha(64, 10);
  for (int w = 1; w <= 19; ++w) {
    SCOPED_TRACE(w);
    Target own(SDL_PIXELFORMAT_ARGB8888), sdl(SDL_PIXELFORMAT_ARGB8888);
    const SDL_Rect from{w % 3, 1, w, 8};
    blendPixels(static_cast<const uint32_t*>(src->pixels) + from.y * src->pitch / 4 + from.x, src->pitch / 4,
                static_cast<uint32_t*>(own.surface->pixels) + 5 * own.surface->pitch / 4 + 7,
                own.surface->pitch / 4, w, 8, BlendMod{});
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect to{7, 5, w, 8};
    SDL_BlitSurface(src, const_cast<SDL_Rect*>(&from), sdl.surface, &to);
    EXPECT_EQ(own.pixels(), sdl.pixels());
  }

  testsupport::TempDir tmp;
  Files files{{tmp.path()}, {}};
  Fonts fonts(files);
  Target own(SDL_PIXELFORMAT_ARGB8888), sdl(SDL_PIXELFORMAT_ARGB8888);
  {
    Renderer r(own.sdl, files, fonts, own.surface);
    r.pushClip(Bounds{0, 0, 40, 100});
    r.drawPixels(src, SDL_Rect{-5, 50, 64, 10});
    r.popClip();
  }
  SDL_Rect clip{0, 0, 40, 100}, to{-5, 50, 64, 10};
  SDL_RenderSetClipRect(sdl.sdl, &clip);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl.sdl, src);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(sdl.sdl, tex, nullptr, &to);
  SDL_DestroyTexture(tex);
  EXPECT_EQ(own.pixels(), sdl.pixels());
  SDL_FreeSurface(src);
}

// A tint or a fade: the wide loop and the plain one must give SDL's general copy for every value
// of each mod, at the extremes and between, over every alpha, for rows of every length the wide
// loop and its tail split between them, on targets with and without alpha.
TEST(SoftwareBlend, TintedAndFadedRowsGiveSdlsPixelsForEveryModValue) {
  SDL_Surface* src = everyAlpha(256, 10);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  auto check = [&](BlendMod m, int w, Uint32 format) {
    Target own(format), sdl(format);
    const SDL_Rect from{w % 5, 0, w, 10};
    blendPixels(static_cast<const uint32_t*>(src->pixels) + from.x, src->pitch / 4,
                static_cast<uint32_t*>(own.surface->pixels) + 3 * own.surface->pitch / 4 + 9,
                own.surface->pitch / 4, w, 10, m);
    SDL_SetSurfaceColorMod(src, m.r, m.g, m.b);
    SDL_SetSurfaceAlphaMod(src, m.a);
    SDL_Rect to{9, 3, w, 10};
    SDL_BlitSurface(src, const_cast<SDL_Rect*>(&from), sdl.surface, &to);
    const auto a = own.pixels(), b = sdl.pixels();
    const Uint32 seen = format == SDL_PIXELFORMAT_RGB888 ? 0xffffffu : 0xffffffffu;
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i)
      if ((a[i] & seen) != (b[i] & seen) && differ++ == 0) first = i;
    return differ == 0 ? testing::AssertionSuccess()
                       : testing::AssertionFailure()
                             << differ << " differ, first at (" << first % kW << ", " << first / kW
                             << "): " << std::hex << a[first] << " against " << b[first];
  };
  for (int v = 0; v < 256; ++v) {
    const auto u = Uint8(v), iu = Uint8(255 - v);
    // Each value as a fade, as a tint of each channel against the others at their extremes, and
    // tint and fade at once.
    const BlendMod mods[] = {
        {255, 255, 255, u}, {u, 255, 0, 255}, {0, u, 255, 255}, {255, 0, u, 255}, {u, iu, u, iu}};
    for (const BlendMod& m : mods) {
      SCOPED_TRACE(testing::Message()
                   << "mod " << int(m.r) << " " << int(m.g) << " " << int(m.b) << " " << int(m.a));
      EXPECT_TRUE(check(m, 251, SDL_PIXELFORMAT_ARGB8888));
    }
  }
  const BlendMod some[] = {{255, 255, 255, 1}, {255, 255, 255, 254}, {1, 254, 128, 255}, {200, 90, 30, 140}};
  for (const BlendMod& m : some)
    for (int w = 1; w <= 19; ++w) {
      SCOPED_TRACE(testing::Message() << "mod " << int(m.r) << " " << int(m.g) << " " << int(m.b) << " "
                                      << int(m.a) << ", width " << w);
      EXPECT_TRUE(check(m, w, SDL_PIXELFORMAT_ARGB8888));
      EXPECT_TRUE(check(m, w, SDL_PIXELFORMAT_RGB888));
    }
  SDL_FreeSurface(src);
}

// A copy told where its opaque middle lies copies those pixels and blends the rim around them;
// the box may begin before the part copied, end beyond it, or miss it.
TEST(SoftwareBlend, AnOpaqueMiddleCopiedUnblendedGivesSdlsPixels) {
  SDL_Surface* src = opaqueMiddle(40, 30, 6, 5, 7, 4);  // its middle: x 6 to 33, y 5 to 26
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  struct Case {
    const char* what;
    SDL_Rect from;
    BlendMod mod;
  };
  const Case cases[] = {
      {"the whole picture", {0, 0, 40, 30}, {}},
      {"from inside the middle to beyond it", {9, 8, 31, 22}, {}},
      {"from the rim to inside the middle", {0, 0, 21, 17}, {}},
      {"wholly inside the middle", {10, 7, 13, 11}, {}},
      {"rows of the rim only", {0, 26, 40, 4}, {}},
      {"columns of the rim only", {34, 0, 6, 30}, {}},
      {"a single row through the middle", {0, 15, 40, 1}, {}},
      {"faded: every pixel blended", {0, 0, 40, 30}, {255, 255, 255, 140}},
      {"tinted: every pixel blended", {3, 2, 30, 25}, {40, 255, 200, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Target own(SDL_PIXELFORMAT_ARGB8888), sdl(SDL_PIXELFORMAT_ARGB8888);
    const PixelBox middle{6 - c.from.x, 5 - c.from.y, 27, 21};
    blendPixelsAround(static_cast<const uint32_t*>(src->pixels) + c.from.y * src->pitch / 4 + c.from.x,
                      src->pitch / 4,
                      static_cast<uint32_t*>(own.surface->pixels) + 11 * own.surface->pitch / 4 + 3,
                      own.surface->pitch / 4, c.from.w, c.from.h, c.mod, middle);
    SDL_SetSurfaceColorMod(src, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetSurfaceAlphaMod(src, c.mod.a);
    SDL_Rect to{3, 11, c.from.w, c.from.h};
    SDL_BlitSurface(src, &c.from, sdl.surface, &to);
    EXPECT_EQ(own.pixels(), sdl.pixels());
  }
  SDL_FreeSurface(src);
}
