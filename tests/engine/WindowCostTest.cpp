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
