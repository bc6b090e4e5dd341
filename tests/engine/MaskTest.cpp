#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Mask.hpp"
#include "engine/display/PaintLayer.hpp"
#include "engine/display/Shapes.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A 200 x 100 mask: white for x < 100, mid grey for 100 <= x < 150, black from 150 on.
void writeStripedMask(const fs::path& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Rect white{0, 0, 100, 100}, grey{100, 0, 50, 100}, black{150, 0, 50, 100};
  SDL_FillRect(s, &white, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  SDL_FillRect(s, &grey, SDL_MapRGBA(s->format, 128, 128, 128, 255));
  SDL_FillRect(s, &black, SDL_MapRGBA(s->format, 0, 0, 0, 255));
  fs::create_directories(path.parent_path());
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

struct MaskFixture : ::testing::Test {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  std::unique_ptr<Files> files;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    writeStripedMask(dir / "assets/mask.png");
    testsupport::writeSolidPng(dir / "assets/red.png", 8, 8, 220, 20, 20);
    testsupport::writeSolidPng(dir / "assets/brush.png", 12, 12, 255, 255, 255);
    EngineOptions o;
    o.headless = true;
    o.width = 1136;
    o.height = 640;  // content 1136 x 640: one pixel per unit
    files = std::make_unique<Files>(std::vector<fs::path>{dir}, dir / "documents");
    engine = std::make_unique<Engine>(o, *files);
    Mask::clearCache();
  }
  void TearDown() override {
    engine.reset();
    files.reset();
  }

  testsupport::Rgba screenPixel(int x, int y) {
    std::string png = (dir / "screen.png").string();
    engine->screenshot(png);
    return testsupport::pixelAt(png, x, y);
  }
};

// The three kinds of object that carry masks, each showing red over a 200 x 100 area centred
// at (300, 200).
ObjectPtr maskedImage(Engine& e) {
  Group& stage = e.stage();
  auto img = make<Image>(&stage, "assets/red.png", 200, 100);
  img->setPosition(300, 200);
  return img;
}

ObjectPtr maskedGroup(Engine& e) {
  Group& stage = e.stage();
  auto g = make<Group>(&stage);
  g->setPosition(300, 200);
  auto img = make<Image>(g.get(), "assets/red.png", 200, 100);  // centred on the group's origin
  return g;
}

ObjectPtr maskedLayer(Engine& e) {
  auto layer = make<PaintLayer>(&e.stage(), e.files(), e.fonts(), 200, 100);
  layer->setPosition(300, 200);
  auto fill = std::make_shared<Rect>(200, 100);
  fill->setFillColor({220 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1});
  layer->paint(fill);
  return layer;
}
}  // namespace

TEST_F(MaskFixture, WhiteShowsBlackHidesGreyLetsHalfThrough) {
  struct Kind {
    const char* name;
    ObjectPtr (*make)(Engine&);
  };
  for (Kind k : {Kind{"image", maskedImage}, Kind{"group", maskedGroup}, Kind{"paint layer", maskedLayer}}) {
    engine->stage().removeAllChildren();
    ObjectPtr obj = k.make(*engine);
    obj->setMask(std::make_shared<Mask>(*files, "assets/mask.png"));
    // The object spans x 200..400; the mask's white part covers 200..300, grey 300..350.
    auto inside = screenPixel(250, 200);
    EXPECT_EQ(inside.r, 220) << k.name;
    EXPECT_EQ(inside.g, 20) << k.name;
    auto grey = screenPixel(325, 200);
    EXPECT_NEAR(grey.r, (220 + 255) / 2, 4) << k.name;  // half red over the white background
    EXPECT_NEAR(grey.g, (20 + 255) / 2, 4) << k.name;
    auto hidden = screenPixel(375, 200);
    EXPECT_EQ(hidden.r, 255) << k.name;
    EXPECT_EQ(hidden.g, 255) << k.name;
  }
}

TEST_F(MaskFixture, MaskMovesAndScalesWithItsObjectAndOffset) {
  auto g = std::static_pointer_cast<Group>(maskedGroup(*engine));
  auto mask = std::make_shared<Mask>(*files, "assets/mask.png");
  mask->x = -50;  // white now covers 150..250 of the screen, grey 250..300, black from 300
  g->setMask(mask);
  EXPECT_EQ(screenPixel(225, 200).g, 20);
  EXPECT_EQ(screenPixel(320, 200).g, 255);
  g->x += 100;  // the mask travels with the group: white at 250..350
  EXPECT_EQ(screenPixel(225, 200).g, 255);
  EXPECT_EQ(screenPixel(325, 200).g, 20);
  // Outside the mask picture's rectangle nothing shows, whatever the object holds there.
  g->x -= 100;
  mask->x = 0;
  mask->xScale = 0.5f;  // 100 units wide: white 250..300, nothing left of 250
  EXPECT_EQ(screenPixel(225, 200).g, 255);
  EXPECT_EQ(screenPixel(275, 200).g, 20);
}

TEST_F(MaskFixture, MaskedChildInsideMaskedGroup) {
  // A masked picture inside a masked group (a fill over a part): both masks apply.
  auto g = std::static_pointer_cast<Group>(maskedGroup(*engine));
  g->setMask(std::make_shared<Mask>(*files, "assets/mask.png"));
  auto inner = std::make_shared<Mask>(*files, "assets/mask.png");
  inner->x = -60;  // white left of 240 on screen, black from 290
  g->child(0)->setMask(inner);
  EXPECT_EQ(screenPixel(220, 200).g, 20);
  EXPECT_EQ(screenPixel(295, 200).g, 255);  // white in the outer mask, black in the inner one
}

TEST_F(MaskFixture, TouchesReachAMaskedGroupOnlyOnWhite) {
  auto g = std::static_pointer_cast<Group>(maskedGroup(*engine));
  g->setMask(std::make_shared<Mask>(*files, "assets/mask.png"));
  auto layer =
      make<PaintLayer>(g.get(), *files, engine->fonts(), 200, 100);  // a layer in the group, as strokes lie
  std::vector<std::string> got;
  g->addTouchListener([&](const TouchEvent& e) {
    got.push_back(std::to_string(int(e.x)));
    return true;
  });
  auto below = make<Rect>(&engine->stage(), 600, 400);
  below->setPosition(300, 200);
  below->toBack();
  std::vector<std::string> fellThrough;
  below->addTouchListener([&](const TouchEvent& e) {
    fellThrough.push_back(std::to_string(int(e.x)));
    return true;
  });
  for (float x : {250.0f, 310.0f, 340.0f, 375.0f, 150.0f}) engine->touch().tap(x, 200);
  // White (250) and light enough grey (128/255 rounds to half) take it; black and outside fall through.
  EXPECT_EQ(got, (std::vector<std::string>{"250", "250", "310", "310", "340", "340"}));
  EXPECT_EQ(fellThrough, (std::vector<std::string>{"375", "375", "150", "150"}));

  // Removing the mask gives the whole group back its touches.
  g->setMask(nullptr);
  got.clear();
  engine->touch().tap(375, 200);
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(MaskFixture, MaskedImageTakesTouchesOnlyOnWhite) {
  auto img = maskedImage(*engine);
  auto mask = std::make_shared<Mask>(*files, "assets/mask.png");
  mask->y = 30;  // white part: y 180..280 of the screen (the picture itself ends at 250)
  img->setMask(mask);
  int hits = 0;
  img->addTouchListener([&](const TouchEvent&) { return ++hits, true; });
  engine->touch().tap(250, 170);  // above the shifted mask
  EXPECT_EQ(hits, 0);
  engine->touch().tap(250, 200);
  EXPECT_EQ(hits, 2);
  engine->touch().tap(380, 200);  // black
  EXPECT_EQ(hits, 2);
  // Taken out and put back (a layer that is redone), it keeps its mask for touches too.
  img->removeSelf();
  engine->stage().insert(img);
  img->addTouchListener([&](const TouchEvent&) { return ++hits, true; });
  engine->touch().tap(380, 200);
  EXPECT_EQ(hits, 2);
  engine->touch().tap(250, 200);
  EXPECT_EQ(hits, 4);
}

TEST_F(MaskFixture, MissingMaskIsReportedAndLeavesTheObjectUnmasked) {
  auto img = maskedImage(*engine);
  auto mask = std::make_shared<Mask>(*files, "assets/no_such_mask.png");
  EXPECT_FALSE(mask->usable());
  img->setMask(mask);
  EXPECT_TRUE(files->missingReported().count("assets/no_such_mask.png"));
  EXPECT_EQ(screenPixel(375, 200).g, 20);
  int hits = 0;
  img->addTouchListener([&](const TouchEvent&) { return ++hits, true; });
  engine->touch().tap(375, 200);
  EXPECT_EQ(hits, 2);
}

TEST_F(MaskFixture, CaptureOfAGroupPartlyOffScreenWithItsMasksAndLayers) {
  // A board whose left part lies off the screen: a red base with a paint layer on top holding a
  // white-brush dab tinted blue, the whole clipped by the mask.
  auto board = make<Group>(&engine->stage());
  board->setPosition(40, 300);  // spans x -60..140, so 60 units lie off screen
  make<Image>(board.get(), "assets/red.png", 200, 100);
  auto layer = make<PaintLayer>(board.get(), *files, engine->fonts(), 200, 100);
  auto dab = std::make_shared<Image>("assets/brush.png", 12, 12);
  dab->setPosition(-80, 0);  // in the off-screen part
  dab->tint = {0, 0, 1, 1};
  layer->paint(dab);
  board->setMask(std::make_shared<Mask>(*files, "assets/mask.png"));

  ASSERT_TRUE(engine->captureToDocuments(*board, "sketches/1700000000.png"));
  std::string png = (dir / "documents/sketches/1700000000.png").string();
  SDL_Surface* s = IMG_Load(png.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 200);
  EXPECT_EQ(s->h, 100);
  SDL_FreeSurface(s);
  auto dabPixel = testsupport::pixelAt(png, 20, 50);  // the dab, off the screen when captured
  EXPECT_EQ(dabPixel.b, 255);
  EXPECT_EQ(dabPixel.r, 0);
  EXPECT_EQ(dabPixel.a, 255);
  auto base = testsupport::pixelAt(png, 60, 50);
  EXPECT_EQ(base.r, 220);
  EXPECT_EQ(base.a, 255);
  // Grey: half covered, and its colour stays red (straight alpha, not darkened).
  auto grey = testsupport::pixelAt(png, 125, 50);
  EXPECT_NEAR(grey.a, 128, 3);
  EXPECT_NEAR(grey.r, 220, 3);
  EXPECT_EQ(testsupport::pixelAt(png, 175, 50).a, 0);  // hidden by black

  // Names that would leave the documents folder are refused.
  EXPECT_FALSE(engine->captureToDocuments(*board, "../outside.png"));
  EXPECT_FALSE(engine->captureToDocuments(*board, "/tmp/outside.png"));
  EXPECT_FALSE(fs::exists(dir / "outside.png"));
}
