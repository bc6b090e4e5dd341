// What keeps a window cheap: the renderer it picks, what it skips drawing, and the pictures it
// lets go of.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void writePicture(const fs::path& path, int w, int h, bool jpeg = false) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
  fs::create_directories(path.parent_path());
  if (jpeg)
    IMG_SaveJPG(s, path.string().c_str(), 90);
  else
    IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

// Counts how often it is drawn.
class Counted : public Rect {
 public:
  Counted() : Rect(50, 50) {}
  void draw(Renderer& r, const Affine& m, float alpha) const override {
    ++draws;
    Rect::draw(r, m, alpha);
  }
  mutable int draws = 0;
};

EngineOptions headless() {
  EngineOptions o;
  o.headless = true;
  o.width = 480;
  o.height = 320;  // content 960 x 640
  return o;
}

// Shows one picture that fills the screen.
class PictureScene : public Scene {
 public:
  explicit PictureScene(std::string picture) : picture_(std::move(picture)) {}
  void create(const SceneOptions&) override {
    auto img = make<Image>(view.get(), picture_, 960, 640);
    img->setPosition(480, 320);
  }

 private:
  std::string picture_;
};

}  // namespace

TEST(WindowCost, TheRendererIsSoftwareWhereTheGpuPathWouldRasteriseInSoftware) {
  using C = RendererChoice;
  struct Case {
    C asked;
    std::map<std::string, std::string> env;
    bool gpuDevice;
    C expected;
  };
  const std::vector<Case> cases = {
      {C::Automatic, {}, true, C::Gpu},
      {C::Automatic, {}, false, C::Software},  // no GPU: the GL stack would be llvmpipe
      {C::Automatic, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, true, C::Software},
      {C::Automatic, {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, true, C::Gpu},
      {C::Automatic, {{"GALLIUM_DRIVER", "llvmpipe"}}, true, C::Software},
      {C::Automatic, {{"GALLIUM_DRIVER", "softpipe"}}, true, C::Software},
      {C::Automatic, {{"GALLIUM_DRIVER", "iris"}}, true, C::Gpu},
      {C::Automatic, {{"SDL_RENDER_DRIVER", "opengl"}}, false, C::Gpu},  // SDL's own choice stands
      {C::Automatic, {{"SDL_RENDER_DRIVER", "software"}}, true, C::Software},
      {C::Gpu, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, false, C::Gpu},  // forced either way
      {C::Software, {}, true, C::Software},
  };
  for (const auto& c : cases) {
    auto env = [&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    EXPECT_EQ(resolveRendererChoice(c.asked, env, c.gpuDevice), c.expected)
        << (c.env.empty() ? "" : c.env.begin()->first + "=" + c.env.begin()->second) << " gpu "
        << c.gpuDevice;
  }
  EXPECT_EQ(parseRendererChoice("auto"), C::Automatic);
  EXPECT_EQ(parseRendererChoice("software"), C::Software);
  EXPECT_EQ(parseRendererChoice("gpu"), C::Gpu);
  EXPECT_EQ(parseRendererChoice("GPU"), std::nullopt);
  EXPECT_EQ(parseRendererChoice(""), C::Automatic);
  EXPECT_EQ(parseRendererChoice("fast"), std::nullopt);
}

// An overlay is a group whose backdrop fills the screen: the running screen beneath it is not
// drawn, while one that only partly covers, fades in or clips leaves it drawn.
TEST(WindowCost, WhatLiesUnderAnOpaqueFullScreenOverlayGroupIsNotDrawn) {
  Files files{{}, {}};
  Engine e(headless(), files);
  auto beneath = make<Counted>(&e.stage());
  beneath->setPosition(100, 100);
  auto overlay = make<Group>(&e.stage());
  auto backdrop = make<Rect>(overlay.get(), 960, 640);
  backdrop->setFillColor({1, 1, 1, 1});
  backdrop->setPosition(480, 320);
  auto onTop = make<Counted>(overlay.get());
  onTop->setPosition(300, 300);

  e.render();
  EXPECT_EQ(beneath->draws, 0);
  EXPECT_EQ(onTop->draws, 1);

  overlay->alpha = 0.5f;  // fading in
  e.render();
  EXPECT_EQ(beneath->draws, 1);
  overlay->alpha = 1;
  backdrop->setSize(900, 640);  // leaves a strip uncovered
  e.render();
  EXPECT_EQ(beneath->draws, 2);
  backdrop->setSize(960, 640);
  backdrop->setFillColor({1, 1, 1, 0.9f});  // see-through
  e.render();
  EXPECT_EQ(beneath->draws, 3);
  backdrop->setFillColor({1, 1, 1, 1});
  e.render();
  EXPECT_EQ(beneath->draws, 3);
  EXPECT_EQ(onTop->draws, 5);
}

// A removed screen's pictures are let go after the next frame; pictures still drawn stay, and a
// picture that lies off the screen is not decoded at all.
TEST(WindowCost, ARemovedScenesPicturesLeaveTheCache) {
  testsupport::TempDir tmp;
  writePicture(tmp.path() / "assets/a.png", 96, 64);
  writePicture(tmp.path() / "assets/b.png", 96, 64);
  writePicture(tmp.path() / "assets/far.png", 32, 32);
  writePicture(tmp.path() / "assets/shared.png", 16, 16);
  Files files{{tmp.path()}, {}};
  Engine e(headless(), files);
  auto shared = make<Image>(&e.stage(), "assets/shared.png", 40, 40);
  shared->setPosition(20, 20);
  auto far = make<Image>(&e.stage(), "assets/far.png", 40, 40);
  far->setPosition(-500, 20);
  SceneManager& scenes = e.scenes();
  scenes.registerScene("A", [] { return std::make_unique<PictureScene>("assets/a.png"); });
  scenes.registerScene("B", [] { return std::make_unique<PictureScene>("assets/b.png"); });

  scenes.gotoScene("A");
  e.render();
  e.render();
  EXPECT_EQ(e.renderer().cachedPictureCount(), 2u);  // a and shared; far is off screen
  const size_t withA = e.renderer().textureBytes();
  EXPECT_GT(withA, size_t(96 * 64 * 4));

  scenes.gotoScene("B");
  scenes.removeScene("A");
  e.render();
  EXPECT_EQ(e.renderer().cachedPictureCount(), 2u);  // b and shared
  scenes.gotoScene("A");
  scenes.removeScene("B");
  e.render();
  e.render();
  EXPECT_EQ(e.renderer().cachedPictureCount(), 2u);
  EXPECT_EQ(e.renderer().textureBytes(), withA);  // visits leave nothing behind

  far->x = 100;  // now on screen: decoded and drawn
  e.render();
  EXPECT_EQ(e.renderer().cachedPictureCount(), 3u);
}

TEST(WindowCost, APicturesSizeComesFromItsHeader) {
  testsupport::TempDir tmp;
  writePicture(tmp.path() / "p.png", 123, 45);
  writePicture(tmp.path() / "p.jpg", 77, 201, true);
  EXPECT_EQ(pictureHeaderSize(tmp.path() / "p.png"), std::make_pair(123, 45));
  EXPECT_EQ(pictureHeaderSize(tmp.path() / "p.jpg"), std::make_pair(77, 201));
  EXPECT_EQ(pictureHeaderSize(tmp.path() / "missing.png"), std::nullopt);

  // Cut short, or not a picture at all: no size, and no crash.
  for (const auto& [name, length] :
       std::vector<std::pair<std::string, size_t>>{{"p.png", 20}, {"p.jpg", 30}}) {
    std::ifstream in(tmp.path() / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(tmp.path() / ("cut_" + name), std::ios::binary) << bytes.substr(0, length);
    EXPECT_EQ(pictureHeaderSize(tmp.path() / ("cut_" + name)), std::nullopt) << name;
  }
  std::ofstream(tmp.path() / "text.png") << "not a picture";
  EXPECT_EQ(pictureHeaderSize(tmp.path() / "text.png"), std::nullopt);

  Files files{{tmp.path()}, {}};
  EXPECT_EQ(imageFileSize(files, "p.png"), std::make_pair(123, 45));
  EXPECT_EQ(imageFileSize(files, "nothing.png"), std::nullopt);
}

namespace {

// A software target over a busy pattern of translucent and opaque pixels, so that a blend that
// differs anywhere shows.
struct PatternTarget {
  PatternTarget() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        auto* px = static_cast<Uint32*>(surface->pixels) + y * surface->pitch / 4 + x;
        *px = SDL_MapRGBA(surface->format, Uint8(x * 7), Uint8(y * 5), Uint8((x ^ y) * 3),
                          (x / 8 + y / 8) % 2 ? 255 : Uint8(60 + x % 100));
      }
    sdl = SDL_CreateSoftwareRenderer(surface);
  }
  ~PatternTarget() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  std::vector<Uint32> pixels() const {
    SDL_RenderFlush(sdl);
    std::vector<Uint32> out;
    for (int y = 0; y < surface->h; ++y) {
      auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
      out.insert(out.end(), row, row + surface->w);
    }
    return out;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
};

}  // namespace

// The software renderer fills opaque boxes and copies the opaque middle of pictures without
// blending, which is much cheaper; the pixels must be those of SDL's own blended drawing,
// wherever the box or picture lands: on fractions of a pixel, partly off the target, clipped.
TEST(WindowCost, UnblendedFastPathsDrawTheBlendedPixels) {
  testsupport::TempDir tmp;
  // A picture with a translucent rim and rounded corners around an opaque middle.
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 90, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 90; ++x) {
        int dx = std::max({0, 12 - x, x - 77}), dy = std::max({0, 12 - y, y - 47});
        Uint8 a = dx * dx + dy * dy > 144 ? 0 : (x < 3 || y < 2 || x > 86 || y > 57) ? 120 : 255;
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
            SDL_MapRGBA(s->format, Uint8(40 + x), Uint8(200 - y), 90, a);
      }
    fs::create_directories(tmp.path() / "assets");
    IMG_SavePNG(s, (tmp.path() / "assets/rim.png").string().c_str());
    SDL_FreeSurface(s);
  }
  Files files{{tmp.path()}, {}};
  Fonts fonts(files);

  struct Case {
    const char* what;
    float x, y;
    bool clip;
  };
  const Case cases[] = {
      {"on whole pixels", 20, 30, false},         {"on fractions", 20.6f, 30.4f, false},
      {"partly off the left", -30.5f, 10, false}, {"partly off the bottom right", 150.3f, 90.7f, false},
      {"under a clip", 10.2f, 5.8f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatternTarget fast, blended;
    Renderer r(fast.sdl, files, fonts);
    if (c.clip) r.pushClip(Bounds{30, 20, 120, 80});
    const std::vector<Point> box = {{0, 0}, {70, 0}, {70, 40}, {0, 40}};
    r.fillConvex(box, Affine::translate(c.x, c.y), {0.2f, 0.6f, 0.9f, 1}, 1, BlendMode::Normal);
    r.drawImage("assets/rim.png", Affine::translate(c.x + 15, c.y + 25), 90, 60, {1, 1, 1, 1}, 1,
                BlendMode::Normal);
    if (c.clip) r.popClip();

    // The same through SDL directly, blended.
    if (c.clip) {
      SDL_Rect clip{30, 20, 90, 60};
      SDL_RenderSetClipRect(blended.sdl, &clip);
    }
    SDL_SetRenderDrawBlendMode(blended.sdl, SDL_BLENDMODE_BLEND);
    SDL_Color col{51, 153, 230, 255};
    auto vx = [&](float x, float y) { return SDL_Vertex{{c.x + x, c.y + y}, col, {0, 0}}; };
    const SDL_Vertex tris[] = {vx(0, 0), vx(70, 0), vx(70, 40), vx(0, 0), vx(70, 40), vx(0, 40)};
    SDL_RenderGeometry(blended.sdl, nullptr, tris, 6, nullptr, 0);
    SDL_Surface* loaded = IMG_Load((tmp.path() / "assets/rim.png").string().c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(blended.sdl, argb);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_FRect dst{c.x + 15, c.y + 25, 90, 60};
    SDL_RenderCopyF(blended.sdl, tex, nullptr, &dst);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);

    const auto a = fast.pixels(), b = blended.pixels();
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    EXPECT_EQ(differ, 0u);
  }
}

// A frame's clear paints the content area in the background colour and the letterbox bars
// black, over whatever the target held, with bars and without (where one fill does both).
TEST(WindowCost, TheClearPaintsTheContentAndBlackBarsOverAnything) {
  testsupport::TempDir tmp;
  Files files{{tmp.path()}, {}};
  Fonts fonts(files);
  struct Case {
    const char* what;
    float contentW, contentH;
    SDL_Rect content;  // in the target's 200 x 120 pixels
  };
  const Case cases[] = {
      {"no bars", 400, 240, {0, 0, 200, 120}},
      {"bars of a rounding, under a pixel", 400.0004f, 240, {0, 0, 200, 120}},
      {"bars left and right", 100, 120, {50, 0, 100, 120}},
      {"bars above and below", 400, 120, {0, 30, 200, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatternTarget t;
    Renderer r(t.sdl, files, fonts);
    r.setViewport(letterbox(c.contentW, c.contentH, 200, 120));
    r.beginFrame({0.2f, 0.4f, 0.6f, 1});
    const Uint32 bg = SDL_MapRGBA(t.surface->format, 51, 102, 153, 255);
    const Uint32 bar = SDL_MapRGBA(t.surface->format, 0, 0, 0, 255);
    const auto px = t.pixels();
    size_t wrong = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) {
        const SDL_Point p{x, y};
        wrong += px[size_t(y * 200 + x)] != (SDL_PointInRect(&p, &c.content) ? bg : bar);
      }
    EXPECT_EQ(wrong, 0u);
  }
}

// A turned picture larger than the target, in software: SDL's triangles read outside the texture
// for the parts beyond the target, so they are cut to it first. The cut drawing shows what the
// same drawing shows on a larger target, in the part both cover (the sanitizer build checks the
// reads).
TEST(WindowCost, ATurnedPictureBeyondTheTargetIsCutToIt) {
  testsupport::TempDir tmp;
  writePicture(tmp.path() / "assets/wide.png", 600, 160);
  Files files{{tmp.path()}, {}};
  Fonts fonts(files);
  auto draw = [&](int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xff204060);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(s);
    {
      Renderer r(sdl, files, fonts);
      const Affine m = Affine::translate(-150, 40) * Affine::rotate(5);
      r.drawImage("assets/wide.png", m, 600, 160, {1, 1, 1, 1}, 1, BlendMode::Normal);
      SDL_RenderFlush(sdl);
    }
    SDL_DestroyRenderer(sdl);
    return s;
  };
  SDL_Surface* small = draw(200, 120);
  SDL_Surface* large = draw(800, 400);
  int differ = 0, drawn = 0;
  for (int y = 0; y < small->h; ++y)
    for (int x = 0; x < small->w; ++x) {
      const Uint32 a = static_cast<const Uint32*>(small->pixels)[y * small->pitch / 4 + x];
      const Uint32 b = static_cast<const Uint32*>(large->pixels)[y * large->pitch / 4 + x];
      differ += a != b;
      drawn += a != 0xff204060;
    }
  EXPECT_GT(drawn, 200 * 120 / 3);
  // Rounding at the cut may move a texel here and there, no more.
  EXPECT_LT(differ, 200 * 120 / 100);
  SDL_FreeSurface(small);
  SDL_FreeSurface(large);
}
