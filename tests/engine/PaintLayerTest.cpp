#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/PaintLayer.hpp"
#include "engine/display/Shapes.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct PaintFixture : ::testing::Test {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  std::unique_ptr<Files> files;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    testsupport::writeSolidPng(dir / "assets/brush.png", 12, 12, 255, 255, 255);
    EngineOptions o;
    o.headless = true;
    o.width = 1136;
    o.height = 640;  // one pixel per unit
    files = std::make_unique<Files>(std::vector<fs::path>{dir}, dir / "documents");
    engine = std::make_unique<Engine>(o, *files);
  }
  void TearDown() override {
    engine.reset();
    files.reset();
  }

  // A dab as the sketch board paints it: the brush picture at size x size, centred at (x, y),
  // tinted.
  static ObjectPtr dab(float x, float y, Color tint = {0, 0, 0, 1}, float size = 12) {
    auto d = std::make_shared<Image>("assets/brush.png", size, size);
    d->setPosition(x, y);
    d->tint = tint;
    return d;
  }

  testsupport::Rgba screenPixel(int x, int y) {
    std::string png = (dir / "screen.png").string();
    engine->screenshot(png);
    return testsupport::pixelAt(png, x, y);
  }
};

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

TEST_F(PaintFixture, StoredPixelsGrowOnlyAsFarAsPainted) {
  // A board-sized layer centred on its position, as a stroke's layer is.
  auto layer = make<PaintLayer>(&engine->stage(), *files, engine->fonts(), 756, 576);
  layer->setPosition(568, 320);
  EXPECT_EQ(layer->pixelBounds().w, 0);
  EXPECT_EQ(layer->storedBytes(), 0u);

  struct Step {
    const char* what;
    float x, y;
    SDL_Rect expect;  // layer pixels from its top-left corner (378, 288 is the centre)
  };
  const Step steps[] = {
      {"first dab at the centre", 0, 0, {372, 282, 12, 12}},
      {"a dab 100 to the right widens it", 100, 0, {372, 282, 112, 12}},
      {"a dab inside changes nothing", 50, 0, {372, 282, 112, 12}},
      {"a dab 30 up raises the top", 0, -30, {372, 252, 112, 42}},
      {"a dab wholly off the layer is dropped", 1000, 0, {372, 252, 112, 42}},
      {"a dab over the left edge stops at it", -380, 0, {0, 252, 484, 42}},
  };
  for (const auto& s : steps) {
    layer->paint(dab(s.x, s.y));
    engine->render();
    SDL_Rect got = layer->pixelBounds();
    EXPECT_TRUE(sameRect(got, s.expect))
        << s.what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    EXPECT_EQ(layer->storedBytes(), size_t(s.expect.w) * s.expect.h * 4) << s.what;
  }
  Bounds b = layer->paintedBounds();  // in the layer's coordinates, centre at 0
  EXPECT_FLOAT_EQ(b.xMin, -378);
  EXPECT_FLOAT_EQ(b.yMin, -36);
  EXPECT_FLOAT_EQ(b.xMax, 106);

  layer->clear();
  EXPECT_EQ(layer->storedBytes(), 0u);
  EXPECT_EQ(layer->pixelBounds().w, 0);
}

TEST_F(PaintFixture, PaintedObjectsAreDrawnOnceThenDropped) {
  auto layer = make<PaintLayer>(&engine->stage(), *files, engine->fonts(), 200, 200);
  layer->setPosition(300, 300);
  auto holder = make<Group>(&engine->stage());
  ObjectPtr d = dab(0, 0);
  holder->insert(d);
  std::weak_ptr<DisplayObject> weak = d;
  layer->paint(std::move(d));
  EXPECT_EQ(holder->numChildren(), 0u);  // taken out of its group
  engine->render();
  EXPECT_TRUE(weak.expired());  // the layer keeps pixels, not the object
  EXPECT_EQ(screenPixel(300, 300).r, 0);
  EXPECT_EQ(screenPixel(320, 300).r, 255);  // the background beside the dab

  // A layer that is never drawn still lets go of what is painted into it.
  auto hidden = std::make_shared<PaintLayer>(*files, engine->fonts(), 200, 200);
  ObjectPtr firstDab = dab(0, 0);
  std::weak_ptr<DisplayObject> first = firstDab;
  hidden->paint(std::move(firstDab));
  for (int i = 0; i < 5000; ++i) hidden->paint(dab(float(i % 100), 0));
  EXPECT_TRUE(first.expired());
  EXPECT_FLOAT_EQ(hidden->pixelAt(0, 0).a, 1);
}

TEST_F(PaintFixture, ColoursCompositeLikePaint) {
  auto layer = make<PaintLayer>(&engine->stage(), *files, engine->fonts(), 100, 100);
  layer->setPosition(300, 300);
  // Pen, then the eraser's white over it: white wins where it lies on top.
  layer->paint(dab(-20, 0, {0, 0, 0, 1}));
  layer->paint(dab(-20, 0, {1, 1, 1, 1}));
  // The tint multiplies the brush's colours: a white brush tinted blue paints blue.
  layer->paint(dab(0, 0, {0.04f, 0.19f, 0.93f, 1}));
  // Half-transparent paint over nothing keeps its colour and half its alpha, not a darkened
  // colour, so it shows right over whatever lies beneath the layer.
  auto soft = dab(20, 0, {1, 0, 0, 1});
  soft->alpha = 0.5f;
  layer->paint(soft);
  // Over earlier paint, half-transparent paint mixes with it.
  layer->paint(dab(35, 0, {0, 0, 1, 1}));
  auto mix = dab(35, 0, {1, 0, 0, 1});
  mix->alpha = 0.5f;
  layer->paint(mix);

  Color erased = layer->pixelAt(-20, 0);
  EXPECT_FLOAT_EQ(erased.r, 1);
  EXPECT_FLOAT_EQ(erased.a, 1);
  Color blue = layer->pixelAt(0, 0);
  EXPECT_NEAR(blue.r, 0.04f, 0.01f);
  EXPECT_NEAR(blue.b, 0.93f, 0.01f);
  Color half = layer->pixelAt(20, 0);
  EXPECT_NEAR(half.r, 1, 0.01f);
  EXPECT_NEAR(half.a, 0.5f, 0.01f);
  Color mixed = layer->pixelAt(35, 0);
  EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
  EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(mixed.a, 1);
  EXPECT_FLOAT_EQ(layer->pixelAt(-45, 40).a, 0);  // never painted

  // On screen, the soft dab over the white background is a light red, not a dark one.
  auto px = screenPixel(320, 300);
  EXPECT_NEAR(px.r, 255, 3);
  EXPECT_NEAR(px.g, 128, 3);
}

TEST_F(PaintFixture, LayersStackAndRemoveLikeObjects) {
  // Two strokes in two layers; removing the upper one (undo) shows the lower one again.
  auto part = make<Group>(&engine->stage());
  part->setPosition(400, 300);
  auto first = make<PaintLayer>(part.get(), *files, engine->fonts(), 200, 200);
  first->paint(dab(0, 0, {0, 0, 0, 1}));
  auto second = make<PaintLayer>(part.get(), *files, engine->fonts(), 200, 200);
  second->paint(dab(0, 0, {1, 0, 0, 1}));
  EXPECT_EQ(screenPixel(400, 300).r, 255);
  EXPECT_EQ(screenPixel(400, 300).g, 0);
  second->removeSelf();
  EXPECT_EQ(screenPixel(400, 300).r, 0);
  // Put back on top (redo), it draws from its kept pixels.
  part->insert(second);
  EXPECT_EQ(screenPixel(400, 300).r, 255);
}

TEST_F(PaintFixture, DenserLayersKeepMorePixelsPerUnit) {
  auto layer = make<PaintLayer>(&engine->stage(), *files, engine->fonts(), 100, 100, 2.0f);
  layer->setPosition(300, 300);
  layer->paint(dab(0, 0));
  EXPECT_TRUE(sameRect(layer->pixelBounds(), SDL_Rect{88, 88, 24, 24}));
  EXPECT_FLOAT_EQ(layer->paintedBounds().xMin, -6);
  EXPECT_EQ(screenPixel(300, 300).r, 0);
  EXPECT_EQ(screenPixel(310, 300).r, 255);
}
