// A window in software draws a frame only where it differs from the one it shows: the result
// must be the very pixels of a whole frame, and a change that shows nowhere draws nothing.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/display/Changes.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

EngineOptions comparing() {
  EngineOptions o;
  o.headless = true;
  o.compareFrames = true;
  o.width = 480;
  o.height = 320;  // content 960 x 640
  return o;
}

void writePicture(const fs::path& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 160, 90, 200));
  SDL_Rect inner{10, 10, 20, 20};
  SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 240, 30, 30, 255));
  fs::create_directories(path.parent_path());
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

int64_t areaOf(const std::vector<SDL_Rect>& areas) {
  int64_t a = 0;
  for (const auto& r : areas) a += int64_t(r.w) * r.h;
  return a;
}

}  // namespace

TEST(FrameCompare, DrawingOnlyTheChangedAreasGivesTheWholeFramesPixels) {
  testsupport::TempDir tmp;
  writePicture(tmp.path() / "assets/p.png");
  Files files{{tmp.path()}, {}};
  Engine e(comparing(), files);
  auto back = make<Rect>(&e.stage(), 700, 500);
  back->setFillColor({0.9f, 0.8f, 0.3f, 1});
  back->setPosition(480, 320);
  auto moving = make<Image>(&e.stage(), "assets/p.png", 80, 80);
  moving->setPosition(200, 200);
  auto turning = make<Image>(&e.stage(), "assets/p.png", 60, 60);
  turning->setPosition(700, 400);
  auto label = make<Text>(&e.stage(), e.fonts(), "one", Fonts::kSystemFont, 30);
  label->setPosition(480, 100);
  auto above = make<Circle>(&e.stage(), 50);
  above->setFillColor({0.2f, 0.3f, 0.9f, 0.7f});
  above->setPosition(240, 220);

  ASSERT_TRUE(e.renderIfChanged());
  EXPECT_TRUE(e.lastDrawnAreas().empty());  // the first frame is drawn whole

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"a picture moves under a translucent circle", [&] { moving->x = 260; }},
      {"a picture turns", [&] { turning->rotation = 30; }},
      {"a text changes", [&] { label->setText("two words"); }},
      {"the circle goes to the back", [&] { above->toBack(); }},
      {"a picture fades", [&] { moving->alpha = 0.4f; }},
  };
  for (const auto& step : steps) {
    step.change();
    ASSERT_TRUE(e.renderIfChanged()) << step.what;
    EXPECT_FALSE(e.lastDrawnAreas().empty()) << step.what;
    EXPECT_LT(areaOf(e.lastDrawnAreas()), int64_t(480) * 320 / 2) << step.what;
    const std::string partial = (tmp.path() / "partial.png").string();
    const std::string whole = (tmp.path() / "whole.png").string();
    ASSERT_TRUE(saveRendererPng(e.renderer().sdl(), partial));
    ASSERT_TRUE(e.screenshot(whole));
    auto diff = testsupport::compareImages(partial, whole);
    ASSERT_TRUE(diff.comparable);
    EXPECT_EQ(diff.meanAbs, 0) << step.what;
    // The screenshot drew whole, so what the target shows is known no more: one whole frame.
    markDisplayChanged();
    ASSERT_TRUE(e.renderIfChanged());
    EXPECT_TRUE(e.lastDrawnAreas().empty());
  }
}

TEST(FrameCompare, AChangeThatShowsNowhereDrawsNothing) {
  Files files{{}, {}};
  Engine e(comparing(), files);
  auto beneath = make<Rect>(&e.stage(), 100, 100);
  beneath->setFillColor({1, 0, 0, 1});
  beneath->setPosition(300, 300);
  auto cover = make<Group>(&e.stage());
  auto backdrop = make<Rect>(cover.get(), 960, 640);
  backdrop->setFillColor({1, 1, 1, 1});
  backdrop->setPosition(480, 320);
  auto far = make<Rect>(&e.stage(), 50, 50);
  far->setFillColor({0, 1, 0, 1});
  far->setPosition(-400, 100);
  ASSERT_TRUE(e.renderIfChanged());

  beneath->x = 350;  // under the cover
  EXPECT_FALSE(e.renderIfChanged());
  far->y = 200;  // off the screen
  EXPECT_FALSE(e.renderIfChanged());
  beneath->alpha = 0.5f;
  beneath->alpha = 1;  // back as it was
  EXPECT_FALSE(e.renderIfChanged());
  backdrop->setFillColor({1, 1, 0.9f, 1});  // the cover itself changes
  EXPECT_TRUE(e.renderIfChanged());
}

TEST(FrameCompare, ChangedAreasCoverWhatWentWhatCameAndWhatMoved) {
  auto rec = [](uint64_t h, int x, int y) { return DrawRecord{h, SDL_Rect{x, y, 10, 10}}; };
  const std::vector<DrawRecord> before = {rec(1, 0, 0), rec(2, 100, 0), rec(3, 200, 0), rec(4, 300, 0)};
  auto covers = [](const std::vector<SDL_Rect>& areas, int x, int y) {
    SDL_Point p{x, y};
    for (const auto& a : areas)
      if (SDL_PointInRect(&p, &a)) return true;
    return false;
  };
  EXPECT_TRUE(Renderer::changedAreas(before, before, 8).empty());

  // The third changes; one is added at the end; the second goes.
  auto after = before;
  after[2].hash = 30;
  after.push_back(rec(5, 400, 0));
  after.erase(after.begin() + 1);
  auto areas = Renderer::changedAreas(before, after, 8);
  EXPECT_TRUE(covers(areas, 105, 5));
  EXPECT_TRUE(covers(areas, 205, 5));
  EXPECT_TRUE(covers(areas, 405, 5));
  EXPECT_FALSE(covers(areas, 5, 5));
  EXPECT_FALSE(covers(areas, 305, 5));

  // Two overlapping calls swap their order: where they overlap is drawn again.
  auto overlapping = before;
  overlapping[2].area.x = 105;
  auto swapped = overlapping;
  std::swap(swapped[1], swapped[2]);
  areas = Renderer::changedAreas(overlapping, swapped, 8);
  EXPECT_TRUE(covers(areas, 107, 5));
  EXPECT_FALSE(covers(areas, 305, 5));

  // Many scattered changes merge into at most the number asked for, still covering them all.
  std::vector<DrawRecord> many, moved;
  for (int i = 0; i < 30; ++i) {
    many.push_back(rec(uint64_t(i), (i % 6) * 50, (i / 6) * 50));
    moved.push_back(rec(uint64_t(i + 100), (i % 6) * 50, (i / 6) * 50));
  }
  areas = Renderer::changedAreas(many, moved, 4);
  EXPECT_LE(areas.size(), 4u);
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(covers(areas, (i % 6) * 50 + 5, (i / 6) * 50 + 5)) << i;
}
