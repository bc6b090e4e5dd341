// The smoke puff: the frame table the pipeline writes against the puff's nine rectangles, the
// texture drawn only inside them, the one 500 ms sequence as its users see it, and two frames
// drawn where they belong inside the one 500 x 500 puff.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/sceneWidgets/Smoke.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/display/Sprite.hpp"
#include "engine/files/Files.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using app::Smoke;
using nlohmann::json;

namespace {

struct Frame {
  const char* name;
  int x, y, width, height, sourceX, sourceY;
};

// Every frame is cut from a 500 x 500 source picture.
const Frame kFrames[] = {
    {"1", 363, 1265, 242, 222, 128, 138}, {"2", 1, 1209, 360, 418, 56, 32},
    {"3", 487, 1, 414, 456, 38, 23},      {"4", 473, 459, 440, 452, 27, 24},
    {"5", 1, 1, 484, 452, 8, 24},         {"6", 1, 455, 470, 466, 15, 17},
    {"7", 473, 913, 378, 350, 64, 80},    {"8", 1, 923, 446, 284, 27, 108},
    {"9", 607, 1265, 256, 156, 122, 172},
};

engine::Files resources(const testsupport::TempDir& tmp) {
  return engine::Files{{PIMBOLO_GENERATED_RESOURCES}, tmp.path()};
}

}  // namespace

TEST(Smoke, TheTableHoldsTheNineTrimmedFramesInOrder) {
  std::ifstream in(std::string(PIMBOLO_GENERATED_RESOURCES) + "/" + Smoke::kTable);
  ASSERT_TRUE(in);
  const json j = json::parse(in);
  const json& frames = j["sheet"]["frames"];
  EXPECT_EQ(j["sheet"]["sheetContentWidth"], 914);
  EXPECT_EQ(j["sheet"]["sheetContentHeight"], 1628);
  ASSERT_EQ(frames.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    const Frame& f = kFrames[i];
    SCOPED_TRACE(f.name);
    const json& r = frames[i];
    EXPECT_EQ(r.size(), 8u);  // the eight keys and nothing else
    EXPECT_EQ(r["x"], f.x);
    EXPECT_EQ(r["y"], f.y);
    EXPECT_EQ(r["width"], f.width);
    EXPECT_EQ(r["height"], f.height);
    EXPECT_EQ(r["sourceX"], f.sourceX);
    EXPECT_EQ(r["sourceY"], f.sourceY);
    EXPECT_EQ(r["sourceWidth"], 500);
    EXPECT_EQ(r["sourceHeight"], 500);
    EXPECT_EQ(j["frameIndex"][f.name], static_cast<int>(i + 1));
  }
  EXPECT_EQ(j["frameIndex"].size(), 9u);

  testsupport::TempDir tmp;
  const app::SpriteSheetData data = Smoke::load(resources(tmp));
  EXPECT_EQ(data.getSheet().frames.size(), 9u);
  EXPECT_EQ(data.getSheet().sheetContentWidth, 914);
  EXPECT_EQ(data.getFrameIndex("5"), 5);
  EXPECT_EQ(data.getFrameIndex("10"), std::nullopt);
  EXPECT_EQ(data.getSheet().frames[8].sourceY, 172);
}

// The texture's frames are drawn in the source picture's coordinates and cut to their
// rectangles: each rectangle shows smoke about its middle, and nothing lies outside them.
TEST(Smoke, TheTextureHoldsSmokeOnlyInsideTheRectangles) {
  const std::string file = std::string(PIMBOLO_GENERATED_RESOURCES) + "/" + Smoke::kTexture;
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(s->w, 914);
  ASSERT_EQ(s->h, 1628);
  auto alpha = [&](int x, int y) { return static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
  auto inside = [](int x, int y) {
    for (const Frame& f : kFrames)
      if (x >= f.x && x < f.x + f.width && y >= f.y && y < f.y + f.height) return true;
    return false;
  };
  long outsideOpaque = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (!inside(x, y) && alpha(x, y) > 0) ++outsideOpaque;
  EXPECT_EQ(outsideOpaque, 0);
  for (const Frame& f : kFrames) {
    SCOPED_TRACE(f.name);
    EXPECT_GT(alpha(f.x + f.width / 2, f.y + f.height / 2), 60);
    // The puff reaches out to the rectangle's sides: its trim is its own.
    long edge = 0;
    for (int y = f.y; y < f.y + f.height; ++y)
      edge += alpha(f.x + 2, y) > 0 || alpha(f.x + f.width - 3, y) > 0;
    EXPECT_GT(edge, 0);
  }
  SDL_FreeSurface(s);
}

// Frames 1 to 9 in one 500 ms pass, repeating: a bin's puff is seen for 300 ms (frames 1 to 6),
// the cupboard's is gone at 450 ms, before the pass repeats; every frame is the 500 x 500 puff
// before scaling. Frames change on the display's frames (30 a second), so each shows within one
// display frame after its due time k x 500 / 9 ms.
TEST(Smoke, TheSequencePlaysTheNineFramesInHalfASecond) {
  testsupport::TempDir tmp;
  engine::Runtime rt;
  auto puff = Smoke::makeSprite(nullptr, rt, resources(tmp));
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->sequence(), Smoke::kSequence);
  EXPECT_EQ(puff->numFrames(), 9);
  puff->play();
  std::vector<std::pair<engine::Ms, int>> shown{{0, puff->frame()}};  // ms after play, frame
  engine::Ms firstLoop = -1;
  for (engine::Ms t = 1; t <= 560; ++t) {
    rt.advance(1);
    if (puff->frame() != shown.back().second) {
      if (puff->frame() == 1 && firstLoop < 0) firstLoop = t;
      shown.emplace_back(t, puff->frame());
    }
    ASSERT_EQ(puff->width(), 500);
    ASSERT_EQ(puff->height(), 500);
  }
  ASSERT_GE(shown.size(), 10u);
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(testing::Message() << "frame " << k);
    EXPECT_EQ(shown[static_cast<size_t>(k - 1)].second, k);
    const double due = (k - 1) * 500.0 / 9;
    EXPECT_GE(static_cast<double>(shown[static_cast<size_t>(k - 1)].first), due - 0.5);
    EXPECT_LT(static_cast<double>(shown[static_cast<size_t>(k - 1)].first), due + 34);
  }
  auto frameAt = [&](engine::Ms t) {
    int f = 1;
    for (auto& [at, fr] : shown)
      if (at <= t) f = fr;
    return f;
  };
  // Seen for 300 ms: frames 1 to 6 and no further.
  EXPECT_EQ(frameAt(300), 6);
  // Gone at 450 ms: frame 8 or 9 showing, the pass not yet repeated.
  EXPECT_GE(frameAt(450), 8);
  EXPECT_GE(firstLoop, 500);
  EXPECT_LT(firstLoop, 534);
  EXPECT_TRUE(puff->isPlaying());
}

TEST(Smoke, AMissingTableMakesNoPuff) {
  testsupport::TempDir tmp;
  engine::Files empty{{tmp.path() / "nothing"}, tmp.path()};
  engine::Runtime rt;
  EXPECT_TRUE(Smoke::load(empty).getSheet().frames.empty());
  EXPECT_EQ(Smoke::makeSprite(nullptr, rt, empty), nullptr);
}

// Frames 1 (the small first burst) and 5 (the widest) drawn at the same place: each lands at its
// offset inside the one 500 x 500 puff, so the cloud grows about one centre and does not jump.
TEST(Smoke, TwoFramesDrawInRegister) {
  testsupport::TempDir tmp;
  engine::EngineOptions o;
  o.headless = true;
  o.width = 560;
  o.height = 320;  // content 1120 x 640, half a pixel per unit
  o.background = {0.2f, 0.4f, 0.3f, 1};
  engine::Files files = resources(tmp);
  engine::Engine e(o, files);
  const float xs[] = {300, 820}, y = 320;
  const int frames[] = {1, 5};
  for (int i = 0; i < 2; ++i) {
    auto s = Smoke::makeSprite(&e.stage(), e.runtime(), files);
    ASSERT_NE(s, nullptr);
    s->setFrame(frames[i]);
    s->setPosition(xs[i], y);
  }
  const std::string out = (tmp.path() / "smoke.png").string();
  ASSERT_TRUE(e.screenshot(out));
  auto diff = testsupport::checkGolden(out, PIMBOLO_TEST_DATA "/golden/smoke_frames.png");
  ASSERT_TRUE(diff.comparable);
  EXPECT_LT(diff.meanAbs, 3.0);
  EXPECT_LT(diff.farFraction, 0.01);

  // Without the golden: a point of the source picture at (sx, sy) lies at the sprite's centre
  // plus (sx - 250, sy - 250); pixels are half a unit each.
  auto at = [&](int i, float sx, float sy) {
    return testsupport::pixelAt(out, static_cast<int>((xs[i] + sx - 250) / 2),
                                static_cast<int>((y + sy - 250) / 2));
  };
  const int ground = static_cast<int>(0.2f * 255 + 0.5f);
  for (int i = 0; i < 2; ++i) EXPECT_GT(at(i, 250, 250).r, 150) << "frame " << frames[i] << " at its centre";
  // Left of frame 1's rectangle (source x 128) the first burst has not reached; frame 5 has.
  EXPECT_NEAR(at(0, 110, 250).r, ground, 3);
  EXPECT_GT(at(1, 110, 250).r, 150);
  // Nothing of either frame lies outside the source square's corners.
  EXPECT_NEAR(at(1, 4, 4).r, ground, 3);
}
