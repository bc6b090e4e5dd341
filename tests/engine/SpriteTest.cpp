#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/display/Sprite.hpp"
#include "engine/headless/Driver.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A 64 x 32 sheet of three frames at `k` texture pixels per sheet unit:
//   1: red 10 x 10 at (0, 0), trimmed from a 20 x 20 source at offset (5, 5);
//   2: green 4 x 8 at (10, 0), trimmed from a 20 x 20 source at offset (2, 12);
//   3: blue 30 x 30 at (20, 0), untrimmed.
void writeSheet(const fs::path& path, int k) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64 * k, 32 * k, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  SDL_Rect red{0, 0, 10 * k, 10 * k}, green{10 * k, 0, 4 * k, 8 * k}, blue{20 * k, 0, 30 * k, 30 * k};
  SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &green, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  fs::create_directories(path.parent_path());
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

const char* kSheetJson = R"({
  "sheet": {
    "frames": [
      {"x": 0, "y": 0, "width": 10, "height": 10, "sourceX": 5, "sourceY": 5, "sourceWidth": 20, "sourceHeight": 20},
      {"x": 10, "y": 0, "width": 4, "height": 8, "sourceX": 2, "sourceY": 12, "sourceWidth": 20, "sourceHeight": 20},
      {"x": 20, "y": 0, "width": 30, "height": 30}
    ],
    "sheetContentWidth": 64,
    "sheetContentHeight": 32
  },
  "frameIndex": {"a": 1, "b": 2, "c": 3}
})";

struct SpriteFixture : ::testing::Test {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  std::unique_ptr<Files> files;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    writeSheet(dir / "assets/sheet.png", 1);
    writeSheet(dir / "assets/sheet_big.png", 2);
    std::ofstream(dir / "assets/sheet.json") << kSheetJson;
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

  std::shared_ptr<Sprite> sprite(const std::string& texture, std::vector<SpriteSequence> seqs = {}) {
    auto sheet = ImageSheet::load(*files, texture, "assets/sheet.json");
    EXPECT_TRUE(sheet);
    return make<Sprite>(&engine->stage(), engine->runtime(), sheet, std::move(seqs));
  }
  testsupport::Rgba screenPixel(int x, int y) {
    std::string png = (dir / "screen.png").string();
    engine->screenshot(png);
    return testsupport::pixelAt(png, x, y);
  }
};

std::string colourName(const testsupport::Rgba& p) {
  if (p.r > 200 && p.g < 50 && p.b < 50) return "red";
  if (p.g > 200 && p.r < 50 && p.b < 50) return "green";
  if (p.b > 200 && p.r < 50 && p.g < 50) return "blue";
  if (p.r > 200 && p.g > 200 && p.b > 200) return "background";
  return "other";
}
}  // namespace

TEST_F(SpriteFixture, FramesDrawAtTheirTrimOffsetsInsideTheSourceBox) {
  // The same layout on a texture at the sheet's size and on one at twice it.
  for (const char* texture : {"assets/sheet.png", "assets/sheet_big.png"}) {
    engine->stage().removeAllChildren();
    auto s = sprite(texture);
    s->setPosition(100, 100);  // centred: the 20 x 20 box of frames 1 and 2 spans 90..110
    struct Probe {
      int frame;
      float w, h;
      int x, y;
      const char* colour;
    };
    const Probe probes[] = {
        {1, 20, 20, 100, 100, "red"},        // 95..105 in both axes
        {1, 20, 20, 93, 100, "background"},  // left of the trimmed rectangle, inside the box
        {1, 20, 20, 104, 104, "red"},        {2, 20, 20, 94, 106, "green"},  // 92..96 across, 102..110 down
        {2, 20, 20, 100, 100, "background"},                                 // where frame 1 was
        {2, 20, 20, 94, 100, "background"},                                  // above the green rectangle
        {3, 30, 30, 86, 86, "blue"},  // the box grows to 30 x 30: 85..115
        {3, 30, 30, 114, 114, "blue"},       {3, 30, 30, 117, 100, "background"},
    };
    for (const auto& p : probes) {
      s->setFrame(p.frame);
      EXPECT_FLOAT_EQ(s->width(), p.w) << texture << " frame " << p.frame;
      EXPECT_FLOAT_EQ(s->height(), p.h) << texture << " frame " << p.frame;
      EXPECT_EQ(colourName(screenPixel(p.x, p.y)), p.colour)
          << texture << " frame " << p.frame << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(SpriteFixture, TintScaleAndMirrorApplyToTheTrimmedFrame) {
  auto s = sprite("assets/sheet.png");
  s->setPosition(200, 200);
  s->xScale = -2;  // mirrored and doubled: the box spans 180..220
  s->yScale = 2;
  s->setFrame(2);  // green at box x 2..6, mirrored to screen 208..216; y 12..20 -> 204..220
  EXPECT_EQ(colourName(screenPixel(212, 210)), "green");
  EXPECT_EQ(colourName(screenPixel(186, 210)), "background");
  s->setFrame(3);
  EXPECT_FALSE(dumpTree(*s).contains("tint"));  // as drawn
  s->tint = {0, 0, 0.5f, 1};
  auto px = screenPixel(200, 200);
  EXPECT_NEAR(px.b, 128, 2);
  EXPECT_EQ(px.r, 0);
  // The tree a script dumps shows the tint, as it does an image's.
  EXPECT_EQ(dumpTree(*s)["tint"], nlohmann::json({0, 0, 0.5, 1}));
}

TEST_F(SpriteFixture, SequenceEventsAndLoopCounts) {
  struct Case {
    const char* what;
    SpriteSequence seq;
    Ms run;
    std::vector<std::string> events;  // phase:frame
    bool playingAfter;
  };
  const Case cases[] = {
      {"once", {"once", 1, 3, {}, 300, 1}, 1000, {"began:1", "next:2", "next:3", "ended:3"}, false},
      {"twice",
       {"twice", 1, 3, {}, 300, 2},
       1000,
       {"began:1", "next:2", "next:3", "loop:1", "next:2", "next:3", "ended:3"},
       false},
      {"endless, 2.5 passes",
       {"endless", 1, 3, {}, 300, 0},
       750,
       {"began:1", "next:2", "next:3", "loop:1", "next:2", "next:3", "loop:1", "next:2"},
       true},
      {"listed frames", {"listed", 1, 1, {3, 1}, 200, 1}, 500, {"began:1", "next:2", "ended:2"}, false},
  };
  for (const auto& c : cases) {
    engine->stage().removeAllChildren();
    auto s = sprite("assets/sheet.png", {c.seq});
    std::vector<std::string> log;
    s->addSpriteListener([&](const SpriteEvent& e) {
      EXPECT_EQ(e.target, s.get());
      EXPECT_EQ(e.sequence, c.seq.name);
      log.push_back(e.phase + ":" + std::to_string(e.frame));
    });
    s->play();
    engine->runtime().advance(c.run);
    EXPECT_EQ(log, c.events) << c.what;
    EXPECT_EQ(s->isPlaying(), c.playingAfter) << c.what;
  }
}

TEST_F(SpriteFixture, FrameTimingFollowsTheVirtualClock) {
  // Nine frames in 500 ms: frame k shows from k * 500 / 9 ms, at the first displayed frame
  // (every 1000 / 30 ms) at or after that.
  auto sheetJson = nlohmann::json::parse(kSheetJson)["sheet"];
  auto sheet = ImageSheet::fromJson("assets/sheet.png", sheetJson);
  auto s = make<Sprite>(&engine->stage(), engine->runtime(), sheet,
                        std::vector<SpriteSequence>{{"puff", 1, 1, {1, 2, 3, 1, 2, 3, 1, 2, 3}, 500, 0}});
  s->play();
  auto& rt = engine->runtime();
  rt.advance(50);
  EXPECT_EQ(s->frame(), 1);  // frame 2 is due at 55.6 ms, shown at 66 ms
  rt.advance(16);
  EXPECT_EQ(s->frame(), 2);
  rt.advance(433 - 66);
  EXPECT_EQ(s->frame(), 8);  // frame 9 is due at 444.4 ms, shown at 466 ms
  rt.advance(33);
  EXPECT_EQ(s->frame(), 9);
  rt.advance(34);  // 500 ms: the pass ends and the next begins
  EXPECT_EQ(s->frame(), 1);
}

TEST_F(SpriteFixture, PlayPauseSetSequenceAndSetFrame) {
  auto s = sprite("assets/sheet.png", {{"open", 1, 3, {}, 300, 1}, {"close", 1, 1, {3, 2, 1}, 300, 1}});
  auto& rt = engine->runtime();
  EXPECT_EQ(s->sequence(), "open");
  EXPECT_FALSE(s->isPlaying());
  rt.advance(500);
  EXPECT_EQ(s->frame(), 1);  // made still on the first frame

  s->play();
  rt.advance(150);
  s->pause();
  EXPECT_EQ(s->frame(), 2);
  rt.advance(1000);
  EXPECT_EQ(s->frame(), 2);  // paused
  s->play();                 // resumes on its frame
  rt.advance(100);
  EXPECT_EQ(s->frame(), 3);
  rt.advance(100);
  EXPECT_FALSE(s->isPlaying());  // ended, resting on the last frame
  EXPECT_EQ(s->frame(), 3);
  s->play();  // an ended sequence starts again
  EXPECT_EQ(s->frame(), 1);

  s->setSequence("close");
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->sheetFrame(), 3);
  s->setSequence("no such sequence");
  EXPECT_EQ(s->sequence(), "close");
  s->setFrame(99);
  EXPECT_EQ(s->frame(), 3);
  EXPECT_EQ(s->sheetFrame(), 1);
  s->setFrame(0);
  EXPECT_EQ(s->frame(), 1);
}

TEST_F(SpriteFixture, AListenerMayStartTheNextSequenceWhenOneEnds) {
  // As running water does: "open" once, then "running" for ever.
  auto s = sprite("assets/sheet.png", {{"open", 1, 2, {}, 200, 1}, {"running", 3, 1, {}, 100, 0}});
  std::vector<std::string> log;
  s->addSpriteListener([&](const SpriteEvent& e) {
    log.push_back(e.sequence + ":" + e.phase);
    if (e.phase == "ended" && e.sequence == "open") {
      s->setSequence("running");
      s->play();
    }
  });
  s->play();
  engine->runtime().advance(400);
  EXPECT_EQ(log, (std::vector<std::string>{"open:began", "open:next", "open:ended", "running:began",
                                           "running:loop", "running:loop"}));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->sheetFrame(), 3);
}

TEST_F(SpriteFixture, ARemovedSpriteLeavesTheFrameClock) {
  auto& rt = engine->runtime();
  size_t before = rt.frameListenerCount();
  auto s = sprite("assets/sheet.png", {{"loop", 1, 3, {}, 300, 0}});
  s->play();
  EXPECT_EQ(rt.frameListenerCount(), before + 1);
  s->pause();
  rt.advance(34);
  EXPECT_EQ(rt.frameListenerCount(), before);
  s->play();
  s->removeSelf();
  rt.advance(100);
  EXPECT_EQ(rt.frameListenerCount(), before);
  EXPECT_FALSE(s->isPlaying());
  // A sprite dropped while playing goes the same way.
  auto t = sprite("assets/sheet.png", {{"loop", 1, 3, {}, 300, 0}});
  t->play();
  t->removeSelf();
  t.reset();
  rt.advance(100);
  EXPECT_EQ(rt.frameListenerCount(), before);
}

TEST_F(SpriteFixture, BadSheetsAndMissingTextures) {
  // A malformed frame keeps its number (shows nothing) so later frames stay right.
  auto sheet = ImageSheet::fromJson("assets/sheet.png", nlohmann::json::parse(R"({"frames": [
      {"x": 0, "y": 0, "width": 10, "height": 10}, {"x": "left"}, {"x": 20, "y": 0, "width": 30, "height": 30}]})"));
  ASSERT_EQ(sheet->frameCount(), 3);
  EXPECT_EQ(sheet->frame(2)->width, 0);
  EXPECT_EQ(sheet->frame(3)->width, 30);
  EXPECT_EQ(sheet->frame(4), nullptr);
  // Frames a sequence names that the sheet lacks are left out.
  auto s = make<Sprite>(&engine->stage(), engine->runtime(), sheet,
                        std::vector<SpriteSequence>{{"s", 1, 1, {7, 3, 0}, 100, 1}});
  EXPECT_EQ(s->numFrames(), 1);
  EXPECT_EQ(s->sheetFrame(), 3);
  // A missing sheet file or a missing texture is reported, and the sprite draws a placeholder.
  EXPECT_EQ(ImageSheet::load(*files, "assets/x.png", "assets/none.json"), nullptr);
  auto missing = make<Sprite>(&engine->stage(), engine->runtime(),
                              ImageSheet::load(*files, "assets/gone.png", "assets/sheet.json"));
  missing->setPosition(400, 400);
  EXPECT_NE(colourName(screenPixel(400, 400)), "background");
  EXPECT_TRUE(files->missingReported().count("assets/gone.png"));
  EXPECT_TRUE(files->missingReported().count("assets/none.json"));
  // Sequences read from their JSON records.
  auto seq = SpriteSequence::fromJson(
      nlohmann::json::parse(R"({"name": "close", "frames": [4, 3, 2, 1], "time": 200, "loopCount": 1})"));
  EXPECT_EQ(seq.frames, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(seq.time, 200);
  EXPECT_EQ(seq.loopCount, 1);
  auto run = SpriteSequence::fromJson(
      nlohmann::json::parse(R"({"name": "running", "start": 8, "count": 24, "time": 2000, "loopCount": 0})"));
  EXPECT_EQ(run.start, 8);
  EXPECT_EQ(run.count, 24);
  EXPECT_TRUE(run.frames.empty());
}
