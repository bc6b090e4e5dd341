// A masked object's composite is kept by the renderer between frames. Whatever changes, a frame
// drawn with the kept composites must show the very pixels of a renderer that keeps nothing, and
// a change to one masked object must not make the others again.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Mask.hpp"
#include "engine/display/PaintLayer.hpp"
#include "engine/display/Shapes.hpp"
#include "support/FreshFrame.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 200 x 100 mask: a white ellipse with a grey rim on black, so that edges are partly covered.
void writeEllipseMask(const fs::path& path, int cx, int cy) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      float dx = (x - cx) / 60.0f, dy = (y - cy) / 35.0f, d = dx * dx + dy * dy;
      Uint8 v = d < 0.8f ? 255 : d < 1.0f ? 120 : 0;
      if (v) {
        SDL_Rect px{x, y, 1, 1};
        SDL_FillRect(s, &px, SDL_MapRGBA(s->format, v, v, v, 255));
      }
    }
  fs::create_directories(path.parent_path());
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

}  // namespace

TEST(MaskComposite, KeptCompositesShowWhatAFreshDrawShowsThroughEveryChange) {
  testsupport::TempDir tmp;
  writeEllipseMask(tmp.path() / "assets/left.png", 80, 50);
  writeEllipseMask(tmp.path() / "assets/right.png", 120, 50);
  testsupport::writeSolidPng(tmp.path() / "assets/red.png", 8, 8, 220, 20, 20);
  testsupport::writeSolidPng(tmp.path() / "assets/white.png", 12, 12, 255, 255, 255);
  Files files{{tmp.path()}, tmp.path() / "documents"};
  Mask::clearCache();

  // Drawn whole every frame, and as a window in software draws: recorded, then only where the
  // records differ.
  for (bool comparing : {false, true}) {
    SCOPED_TRACE(comparing ? "changed areas only" : "whole frames");
    EngineOptions o;
    o.headless = true;
    o.compareFrames = comparing;
    o.width = 1136;
    o.height = 640;
    Engine e(o, files);
    auto board = make<Group>(&e.stage());
    // Two parts of one picture, as a colouring canvas holds them: a base picture, a fill and a
    // paint layer in a group, each group masked.
    auto part = [&](const char* maskName, float x) {
      auto g = make<Group>(board.get());
      g->setPosition(x, 300);
      make<Image>(g.get(), "assets/red.png", 200, 100);
      auto fill = make<Image>(g.get(), "assets/white.png", 200, 100);
      fill->tint = Color{0.2f, 0.4f, 0.9f, 1};
      make<PaintLayer>(g.get(), files, e.fonts(), 200, 100);
      g->setMask(std::make_shared<Mask>(files, maskName));
      return g;
    };
    GroupPtr a = part("assets/left.png", 400), b = part("assets/right.png", 520);
    auto layerOf = [](const GroupPtr& g) { return std::static_pointer_cast<PaintLayer>(g->child(2)); };
    auto elsewhere = make<Rect>(&e.stage(), 60, 60);
    elsewhere->setPosition(900, 100);
    auto frame = [&] { comparing ? void(e.renderIfChanged()) : e.render(); };
    auto made = [&](const GroupPtr& g) { return e.renderer().keptPixels(g.get()).made; };
    frame();

    struct Step {
      const char* what;
      std::function<void()> change;
      bool remakesA, remakesB;  // whether each part's composite is made again
    };
    const Step steps[] = {
        {"nothing", [] {}, false, false},
        {"something outside both parts moves", [&] { elsewhere->x = 800; }, false, false},
        {"a dab is painted in one part",
         [&] {
           auto dab = std::make_shared<Image>("assets/white.png", 30, 30);
           dab->tint = Color{0.1f, 0.8f, 0.2f, 1};
           dab->setPosition(-20, 10);
           layerOf(a)->paint(dab);
         },
         true, false},
        {"a fill is tinted anew",
         [&] {
           std::static_pointer_cast<Image>(b->child(1))->tint = Color{1, 0.8f, 0, 1};
         },
         false, true},
        {"a part moves by whole pixels", [&] { a->x += 7; }, false, false},
        {"a part moves by a fraction of a pixel", [&] { a->x += 0.4f; }, true, false},
        {"a mask moves within its part", [&] { b->mask()->x = -30; }, false, true},
        {"a mask is replaced", [&] { b->setMask(std::make_shared<Mask>(files, "assets/left.png")); }, false,
         true},
        {"the board fades", [&] { board->alpha = 0.6f; }, true, true},
        {"a fill goes", [&] { b->child(1)->removeSelf(); }, false, true},
        {"a part turns and grows",
         [&] {
           a->rotation = 20;
           a->xScale = 1.5f;
         },
         true, false},
        {"a part lies half off the screen", [&] { b->x = -10; }, false, true},
        {"the layer is cleared", [&] { layerOf(a)->clear(); }, true, false},
    };
    const std::string shown = (tmp.path() / "shown.png").string();
    const std::string fresh = (tmp.path() / "fresh.png").string();
    for (const Step& step : steps) {
      const uint64_t madeA = made(a), madeB = made(b);
      step.change();
      frame();
      ASSERT_TRUE(saveRendererPng(e.renderer().sdl(), shown));
      ASSERT_TRUE(testsupport::saveFreshFrame(e, fresh));
      auto diff = testsupport::compareImages(shown, fresh);
      ASSERT_TRUE(diff.comparable);
      EXPECT_EQ(diff.meanAbs, 0) << step.what;
      EXPECT_EQ(made(a) > madeA, step.remakesA) << step.what;
      EXPECT_EQ(made(b) > madeB, step.remakesB) << step.what;
    }
  }
}

TEST(MaskComposite, ACompositeIsLetGoOnceItsObjectIsNoLongerDrawn) {
  testsupport::TempDir tmp;
  writeEllipseMask(tmp.path() / "assets/mask.png", 100, 50);
  testsupport::writeSolidPng(tmp.path() / "assets/red.png", 8, 8, 220, 20, 20);
  Files files{{tmp.path()}, {}};
  Mask::clearCache();
  EngineOptions o;
  o.headless = true;
  o.width = 1136;
  o.height = 640;
  Engine e(o, files);
  auto img = make<Image>(&e.stage(), "assets/red.png", 200, 100);
  img->setPosition(300, 300);
  img->setMask(std::make_shared<Mask>(files, "assets/mask.png"));
  e.render();
  const size_t with = e.renderer().textureBytes();
  img->removeSelf();
  for (int i = 0; i < 70; ++i) e.render();
  // The ellipse's composite is about 120 x 70 pixels.
  EXPECT_GE(with - e.renderer().textureBytes(), size_t(100 * 60 * 4));
}
