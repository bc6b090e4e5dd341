/*
 * Renders small stages with a headless engine and checks the PNG files it writes. One test
 * compares a wide mix of display objects with a stored picture and then samples single pixels. The
 * others check a capture that reaches beyond the screen, and the step from scaled drawing to
 * textures made at the drawn size. Each test works in its own temporary folder, which Files
 * searches, so asset names are relative to it.
 */
#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A picture with four coloured quarters, so that mirroring and rotation show.
void writeQuarters(const fs::path& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Rect q[4] = {{0, 0, 20, 20}, {20, 0, 20, 20}, {0, 20, 20, 20}, {20, 20, 20, 20}};
  Uint32 c[4] = {SDL_MapRGBA(s->format, 230, 40, 40, 255), SDL_MapRGBA(s->format, 40, 180, 40, 255),
                 SDL_MapRGBA(s->format, 40, 60, 220, 255), SDL_MapRGBA(s->format, 240, 220, 30, 255)};
  // Red is top left, green top right, blue bottom left and yellow bottom right; as no two are
  // alike, a flip or a turn always moves a colour.
  for (int i = 0; i < 4; ++i) SDL_FillRect(s, &q[i], c[i]);
  // Saving a PNG does not create folders, so the assets folder must exist first.
  fs::create_directories(path.parent_path());
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}
}  // namespace

TEST(RenderGolden, EveryKindOfDisplayObject) {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  writeQuarters(dir / "assets/quarters.png");
  EngineOptions o;
  o.headless = true;
  o.width = 480;
  o.height = 320;  // 3:2: content 960 x 640, half a pixel per unit
  Files files{{dir}, {}};
  Engine e(o, files);
  Group& s = e.stage();

  auto rect = make<Rect>(&s, 160, 100);
  rect->setPosition(120, 100);
  rect->setFillColor({0.9f, 0.3f, 0.2f, 1});

  auto rounded = make<Rect>(&s, 160, 100, 24);
  rounded->setPosition(320, 100);
  rounded->setFillColor({0.2f, 0.6f, 0.9f, 1});
  rounded->paint.strokeWidth = 8;
  rounded->paint.stroke = {0.1f, 0.1f, 0.3f, 1};

  auto circle = make<Circle>(&s, 55);
  circle->setPosition(520, 100);
  circle->setFillColor({0.3f, 0.8f, 0.3f, 1});

  auto poly = make<Polygon>(&s, std::vector<Point>{{0, -60}, {50, 40}, {0, 10}, {-50, 40}});
  poly->setPosition(700, 100);
  poly->setFillColor({0.6f, 0.2f, 0.7f, 1});

  auto line = make<Line>(&s, 800, 50, 900, 150);
  line->append(900, 50);
  line->strokeWidth = 10;
  line->setStrokeColor({0.1f, 0.1f, 0.1f, 1});

  auto img = make<Image>(&s, "assets/quarters.png", 120, 120);
  img->setPosition(120, 300);
  auto mirrored = make<Image>(&s, "assets/quarters.png", 120, 120);
  mirrored->setPosition(280, 300);
  // The flip is about the picture's centre, so it still covers 220 to 340 across and the sample
  // below can use the same offset.
  mirrored->xScale = -1;
  auto rotated = make<Image>(&s, "assets/quarters.png", 120, 120);
  rotated->setPosition(440, 300);
  rotated->rotation = 45;
  auto tinted = make<Image>(&s, "assets/quarters.png", 120, 120);
  tinted->setPosition(600, 300);
  tinted->tint = {0.5f, 0.5f, 1, 1};
  // No such file is written: the screenshot must succeed all the same, and the name must turn up
  // in the report checked at the end.
  auto missing = make<Image>(&s, "assets/not_there.png", 140, 120);
  missing->setPosition(780, 300);

  auto text = make<Text>(&s, e.fonts(), "Pimbolo 123", "", 48);
  text->setPosition(200, 480);
  text->setFillColor({0.1f, 0.2f, 0.5f, 1});
  auto wrapped = make<Text>(&s, e.fonts(), "A longer text that wraps", "", 28, 220);
  wrapped->align = TextAlign::Center;
  wrapped->setPosition(520, 490);
  wrapped->setFillColor({0, 0, 0, 1});

  // The circles' centres are 60 apart with a radius of 50, so they overlap, which brings the
  // additive blend and the group's alpha together in one place.
  auto faded = make<Group>(&s);
  faded->alpha = 0.5f;
  auto a1 = make<Circle>(faded.get(), 50);
  a1->setPosition(760, 500);
  a1->setFillColor({1, 0, 0, 1});
  auto a2 = make<Circle>(faded.get(), 50);
  a2->setPosition(820, 500);
  a2->setFillColor({0, 0, 1, 1});
  a2->blendMode = BlendMode::Add;

  std::string out = (dir / "objects.png").string();
  ASSERT_TRUE(e.screenshot(out));
  auto diff = testsupport::checkGolden(out, PIMBOLO_TEST_DATA "/golden/display_objects.png");
  // Stopping here keeps the tolerances below from being read for pictures that could not be
  // compared.
  ASSERT_TRUE(diff.comparable);
  EXPECT_LT(diff.meanAbs, 3.0);
  EXPECT_LT(diff.farFraction, 0.01);

  // Spot checks that do not depend on the golden: the rectangle's colour and the quarters.
  auto px = testsupport::pixelAt(out, 60, 50);  // content (120, 100) at half scale
  // 0.9 of 255 is 229.5, hence 230 with a little room for rounding.
  EXPECT_NEAR(px.r, 230, 3);
  // The picture's centre (120, 300) is pixel (60, 150) and its half size is 30 pixels, so an
  // offset of 25 lands 5 pixels inside the corner.
  auto topLeft = testsupport::pixelAt(out, 60 - 25, 150 - 25);
  EXPECT_GT(topLeft.r, 200);  // red quarter top left
  auto mirroredTopLeft = testsupport::pixelAt(out, 140 - 25, 150 - 25);
  EXPECT_GT(mirroredTopLeft.g, 150);  // mirrored: green on the left
  EXPECT_EQ(files.missingReported(), (std::set<std::string>{"assets/not_there.png"}));
}

TEST(RenderGolden, CaptureOfAGroupIncludesWhatIsOffScreen) {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  EngineOptions o;
  o.headless = true;
  o.width = 480;
  o.height = 320;
  Files files{{dir}, {}};
  Engine e(o, files);
  auto g = make<Group>(&e.stage());
  auto r = make<Rect>(g.get(), 200, 100);
  // Anchoring the top left corner makes the position that corner, so the rectangle runs from -100
  // to 100.
  r->setAnchor(0, 0);
  r->setPosition(-100, 0);  // half of it left of the screen
  r->setFillColor({0, 1, 0, 1});
  std::string out = (dir / "cap.png").string();
  ASSERT_TRUE(e.capture(*g, out));
  // Column 5 lies near the rectangle's left edge, in the part beyond the screen; it must be full
  // green and opaque, not cut away.
  auto left = testsupport::pixelAt(out, 5, 10);
  EXPECT_EQ(left.g, 255);
  EXPECT_EQ(left.a, 255);
}

// In software a picture drawn at one size for more than a frame comes from a texture prepared at
// that size: it must look as the scaled drawing did, and be let go once the picture is forgotten.
TEST(RenderGolden, APictureAtASteadySizeLooksAsItDidScaled) {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  writeQuarters(dir / "assets/quarters.png");
  EngineOptions o;
  o.headless = true;
  o.width = 480;
  o.height = 320;  // half a pixel per unit: 120 units are 60 pixels of the 40-pixel picture
  Files files{{dir}, {}};
  Engine e(o, files);
  // Both pictures lie wholly on this blue square, so the faded one's alpha is blended with a known
  // colour and an error in it would show.
  auto under = make<Rect>(&e.stage(), 300, 300);
  under->setFillColor({0, 0, 1, 1});
  under->setPosition(150, 150);
  auto img = make<Image>(&e.stage(), "assets/quarters.png", 120, 120);
  img->setPosition(100, 100);
  auto faded = make<Image>(&e.stage(), "assets/quarters.png", 90, 90);
  faded->setPosition(230, 100);
  faded->alpha = 0.6f;
  faded->tint = {1, 0.5f, 0.5f, 1};
  std::string first = (dir / "first.png").string(), later = (dir / "later.png").string();
  ASSERT_TRUE(e.screenshot(first));
  // Taken after a single drawing, this counts the textures before the sized copies exist and is
  // the mark for both later checks.
  size_t scaledOnly = e.renderer().textureBytes();
  // Gives the pictures another frame at unchanged sizes before the second screenshot.
  e.render();
  ASSERT_TRUE(e.screenshot(later));
  EXPECT_GT(e.renderer().textureBytes(), scaledOnly);  // the sized copies were made
  auto diff = testsupport::compareImages(later, first);
  ASSERT_TRUE(diff.comparable);
  // Both pictures come from the same engine in the same run, so the limits can be far tighter than
  // for the golden.
  EXPECT_LT(diff.meanAbs, 0.05);
  EXPECT_LT(diff.farFraction, 0.0005);

  e.renderer().forgetTexture("assets/quarters.png");
  // Letting go of the sized copies alone would only return to the earlier figure; falling below it
  // means the source texture went too.
  EXPECT_LT(e.renderer().textureBytes(), scaledOnly);
}
