// On the GPU path small pictures share a texture and the renderer gathers consecutive pictures of
// one texture and blend mode into one drawing call. The frame must show what one call per
// picture, each from its own texture, showed, in the same order.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/files/Files.hpp"
#include "engine/render/Renderer.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int kW = 200, kH = 140;

// Mesa's GL keeps some allocations for the life of the process (its drivers' settings, compiled
// shaders), in libraries unloaded before the leak check could name them. The leak check is off
// on this thread while GL runs: what this test draws lives in SDL's textures, which go with the
// renderer whatever happens.
struct LeaksNotOurs {
#if defined(__SANITIZE_ADDRESS__)
  LeaksNotOurs() {
    __lsan_disable();
  }
  ~LeaksNotOurs() {
    __lsan_enable();
  }
#endif
};

// A picture of translucent, opaque and clear pixels, so that any change of blend shows.
void writePicture(const fs::path& path, int w, int h, Uint8 base) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint8 a = (x + y) % 7 == 0 ? 0 : (x / 5 + y / 5) % 2 ? 255 : Uint8(40 + (x * 9 + y * 5) % 180);
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          SDL_MapRGBA(s->format, Uint8(base + x * 3), Uint8(250 - y * 4), Uint8(base ^ (x * y)), a);
    }
  fs::create_directories(path.parent_path());
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

// A hidden window with an OpenGL renderer (Mesa's software GL where there is no GPU).
struct GlTarget {
  GlTarget() {
    // Over the tests' own choice of no video at all: this driver shows nothing either.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("batch", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (sdl && (SDL_GetRendererInfo(sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))) {
      SDL_DestroyRenderer(sdl);
      sdl = nullptr;
    }
    // A busy backdrop of translucent and opaque pixels, copied unblended before each frame.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
            SDL_MapRGBA(s->format, Uint8(x * 7), Uint8(y * 5), Uint8((x ^ y) * 3),
                        (x / 8 + y / 8) % 2 ? 255 : Uint8(60 + x % 100));
    if (sdl) backdrop = SDL_CreateTextureFromSurface(sdl, s);
    SDL_FreeSurface(s);
  }
  ~GlTarget() {
    if (backdrop) SDL_DestroyTexture(backdrop);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  void clear() {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, backdrop, nullptr, nullptr);
  }
  std::vector<Uint32> pixels() {
    std::vector<Uint32> out(size_t(kW) * kH);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
    return out;
  }
  LeaksNotOurs notOurs;  // first in, last out
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Texture* backdrop = nullptr;
};

// One picture as a drawing of its own: a copy (mirrored where a scale is negative) when upright,
// two textured triangles when turned.
void drawAlone(SDL_Renderer* sdl, SDL_Texture* tex, const SDL_Rect* src, const Affine& m, float w, float h,
               SDL_Color c, SDL_BlendMode blend) {
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const SDL_Rect s = src ? *src : SDL_Rect{0, 0, tw, th};
  SDL_SetTextureBlendMode(tex, blend);
  SDL_SetRenderDrawBlendMode(sdl, blend);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  if (m.axisAligned()) {
    Point a = m.apply(0, 0), b = m.apply(w, h);
    SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    int flip = (b.x < a.x ? SDL_FLIP_HORIZONTAL : 0) | (b.y < a.y ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(sdl, tex, &s, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    auto vert = [&](float gx, float gy, float u, float v) {
      Point q = m.apply(gx, gy);
      return SDL_Vertex{{q.x, q.y}, c, {u, v}};
    };
    const float u0 = float(s.x) / tw, v0 = float(s.y) / th, u1 = float(s.x + s.w) / tw,
                v1 = float(s.y + s.h) / th;
    const SDL_Vertex v[6] = {vert(0, 0, u0, v0), vert(w, 0, u1, v0), vert(w, h, u1, v1),
                             vert(0, 0, u0, v0), vert(w, h, u1, v1), vert(0, h, u0, v1)};
    SDL_RenderGeometry(sdl, tex, v, 6, nullptr, 0);
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

}  // namespace

TEST(GpuBatch, GatheredPicturesDrawWhatOneCallEachDrew) {
  testsupport::TempDir tmp;
  writePicture(tmp.path() / "assets/a.png", 40, 30, 20);
  writePicture(tmp.path() / "assets/b.png", 25, 25, 140);
  writePicture(tmp.path() / "assets/c.png", 150, 40, 90);  // too large to share a texture
  GlTarget gl;
  if (!gl.sdl) GTEST_SKIP() << "no OpenGL renderer here";
  Files files{{tmp.path()}, {}};
  Fonts fonts(files);

  // One step of the frame: a picture, a part of one, a fill, a clip pushed or popped, or a
  // picture let go. The order switches texture, blend and clip between runs of one texture,
  // which must each end there. Scaled pictures sit where no pixel samples exactly on the edge
  // between two texels, which nearest sampling may round either way.
  enum Kind { Picture, Part, Fill, Push, Pop, Forget };
  struct Step {
    Kind kind;
    const char* name;
    Affine m;
    float w, h;
    Color tint;
    float alpha;
    BlendMode blend;
  };
  const Color white{1, 1, 1, 1};
  const BlendMode normal = BlendMode::Normal, add = BlendMode::Add;
  const std::vector<Step> steps = {
      {Picture, "a", Affine::translate(10, 10), 40, 30, white, 1, normal},
      {Picture, "a", Affine::translate(30, 20), 40, 30, {1, 0.5f, 0.5f, 1}, 0.5f, normal},
      {Picture, "a", Affine::translate(100, 15) * Affine::scale(-1, 1), 40, 30, white, 1, normal},
      {Picture, "a", Affine::translate(50, 40) * Affine::scale(1, -1), 40, 30, white, 0.8f, normal},
      {Picture, "b", Affine::translate(40, 25), 25, 25, white, 1, normal},
      {Picture, "a", Affine::translate(45, 30), 40, 30, white, 1, normal},  // over b: after it
      {Picture, "a", Affine::translate(70, 40), 40, 30, white, 0.7f, add},
      {Picture, "a", Affine::translate(80, 45), 40, 30, white, 1, normal},
      {Fill, "", Affine::translate(20, 60), 50, 30, {0.2f, 0.6f, 0.9f, 0.6f}, 1, normal},
      {Picture, "a", Affine::translate(30.37f, 70.21f), 50, 37.5f, white, 1, normal},  // grown, on fractions
      {Push, "", Affine::translate(50, 50), 100, 60, white, 1, normal},
      {Picture, "a", Affine::translate(40, 60), 80, 60, white, 1, normal},
      {Picture, "b", Affine::translate(90, 80), 25, 25, white, 0.9f, normal},
      {Pop, "", {}, 0, 0, white, 1, normal},
      {Picture, "b", Affine::translate(95, 85), 25, 25, white, 1, normal},  // the clip is gone
      {Picture, "a", Affine::translate(120, 70) * Affine::rotate(20), 40, 30, white, 1, normal},
      {Picture, "a", Affine::translate(125, 75) * Affine::rotate(-35), 40, 30, {0.5f, 1, 1, 1}, 0.5f, normal},
      {Part, "a", Affine::translate(150, 20), 30, 20, white, 1, normal},
      {Picture, "a", Affine::translate(180, 120), 40, 30, white, 1, normal},  // partly off the target
      {Picture, "c", Affine::translate(20, 100), 150, 40, white, 0.6f, normal},
      {Picture, "a", Affine::translate(5.3f, 95.6f), 20, 15, white, 1, normal},  // shrunk
      {Picture, "c", Affine::translate(60, 5) * Affine::rotate(10), 75, 20, white, 1, normal},
      // Pictures let go and loaded again take the room of the ones gone.
      {Forget, "a", {}, 0, 0, white, 1, normal},
      {Picture, "b", Affine::translate(150, 50), 25, 25, white, 1, normal},
      {Picture, "a", Affine::translate(140, 60), 40, 30, white, 1, normal},
      {Forget, "a", {}, 0, 0, white, 1, normal},
      {Forget, "b", {}, 0, 0, white, 1, normal},
      {Picture, "b", Affine::translate(100, 100), 25, 25, white, 1, normal},
      {Picture, "a", Affine::translate(110, 105), 40, 30, white, 1, normal},
  };
  const SDL_Rect part{5, 4, 15, 10};

  // Through the renderer.
  gl.clear();
  {
    Renderer r(gl.sdl, files, fonts);
    for (const Step& s : steps) {
      const std::string path = std::string("assets/") + s.name + ".png";
      switch (s.kind) {
        case Picture:
          r.drawImage(path, s.m, s.w, s.h, s.tint, s.alpha, s.blend);
          break;
        case Part:
          r.drawTexture(r.imageTexture(path), &part, s.m, s.w, s.h, s.tint, s.alpha, s.blend);
          break;
        case Fill:
          r.fillConvex({{0, 0}, {s.w, 0}, {s.w, s.h}, {0, s.h}}, s.m, s.tint, s.alpha, s.blend);
          break;
        case Push: {
          const Point o = s.m.apply(0, 0);
          r.pushClip(Bounds{o.x, o.y, o.x + s.w, o.y + s.h});
          break;
        }
        case Pop:
          r.popClip();
          break;
        case Forget:
          r.forgetTexture(path);
          break;
      }
    }
    r.endFrame();
  }
  const std::vector<Uint32> gathered = gl.pixels();

  // The same, one SDL call per picture.
  gl.clear();
  std::map<std::string, SDL_Texture*> textures;
  for (const char* name : {"a", "b", "c"}) {
    SDL_Surface* loaded = IMG_Load((tmp.path() / "assets" / (std::string(name) + ".png")).string().c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    textures[name] = SDL_CreateTextureFromSurface(gl.sdl, argb);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
  }
  auto q = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (const Step& s : steps) {
    const SDL_Color c{q(s.tint.r), q(s.tint.g), q(s.tint.b), q(s.tint.a * s.alpha)};
    const SDL_BlendMode blend = s.blend == add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    switch (s.kind) {
      case Picture:
      case Part:
        drawAlone(gl.sdl, textures[s.name], s.kind == Part ? &part : nullptr, s.m, s.w, s.h, c, blend);
        break;
      case Fill: {
        auto vx = [&](float x, float y) {
          Point p = s.m.apply(x, y);
          return SDL_Vertex{{p.x, p.y}, c, {0, 0}};
        };
        const SDL_Vertex v[6] = {vx(0, 0), vx(s.w, 0), vx(s.w, s.h), vx(0, 0), vx(s.w, s.h), vx(0, s.h)};
        SDL_SetRenderDrawBlendMode(gl.sdl, blend);
        SDL_RenderGeometry(gl.sdl, nullptr, v, 6, nullptr, 0);
        break;
      }
      case Push: {
        const Point o = s.m.apply(0, 0);
        const SDL_Rect clip{int(o.x), int(o.y), int(s.w), int(s.h)};
        SDL_RenderSetClipRect(gl.sdl, &clip);
        break;
      }
      case Pop:
        SDL_RenderSetClipRect(gl.sdl, nullptr);
        break;
      case Forget:
        break;
    }
  }
  for (auto& [name, tex] : textures) SDL_DestroyTexture(tex);
  const std::vector<Uint32> alone = gl.pixels();

  size_t differ = 0, firstDiffer = 0;
  for (size_t i = 0; i < alone.size(); ++i)
    if (gathered[i] != alone[i] && differ++ == 0) firstDiffer = i;
  EXPECT_EQ(differ, 0u) << "first at (" << firstDiffer % kW << ", " << firstDiffer / kW << ")";
}
