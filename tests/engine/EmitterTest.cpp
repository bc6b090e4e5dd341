/*
 * Follows particle emitters from definition to removal. A definition is stored under a name, by
 * define or from a JSON file, and start places an emitter made from it in a group at a point. The
 * tests then advance the runtime's clock by hand and compare counts of emitted and live particles
 * with what rate, duration and life predict. They also check that a finished or orphaned emitter
 * leaves neither a child on the stage nor a frame listener behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/effects/Emitter.hpp"
#include "support/Images.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct EmitterFixture : ::testing::Test {
  testsupport::TempDir tmp;
  fs::path dir = tmp.path();
  std::unique_ptr<Files> files;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<ParticleEffects> effects;

  void SetUp() override {
    testsupport::writeSolidPng(dir / "assets/spark.png", 16, 16, 255, 200, 80);
    EngineOptions o;
    o.headless = true;
    o.width = 1136;
    o.height = 640;
    files = std::make_unique<Files>(std::vector<fs::path>{dir}, dir / "documents");
    engine = std::make_unique<Engine>(o, *files);
    effects = std::make_unique<ParticleEffects>(engine->runtime(), 7);
  }
  // The effects use the engine's runtime and the engine uses the files, so they go in the reverse
  // of the order in which they were made.
  void TearDown() override {
    effects.reset();
    engine.reset();
    files.reset();
  }
};

// Life varies by 200 ms either way, so a particle lives from 1800 to 2200 ms; the times the tests
// advance by are worked out from this range.
EmitterDef spark() {
  EmitterDef d;
  d.texture = "assets/spark.png";
  d.width = d.height = 16;
  d.rate = 200;  // 30 particles in 150 ms
  d.duration = 150;
  d.life = 2000;
  d.lifeVariation = 200;
  d.speed = 200;
  d.speedVariation = 65;
  d.angleSpread = 360;
  d.sizeStart = 0.1f;
  d.sizeEnd = 1;
  d.colorEnd = {0.4f, 0.4f, 0.4f, 0};
  d.additive = true;
  return d;
}
}  // namespace

TEST_F(EmitterFixture, BurstLivesForItsDurationPlusLifeThenRemovesItself) {
  effects->define("spark_1", spark());
  auto& rt = engine->runtime();
  // Taken before the start, so that the last check can show that the emitter's own listener has
  // gone.
  size_t listenersBefore = rt.frameListenerCount();
  auto e = effects->start("spark_1", engine->stage(), 300, 200);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->parent(), &engine->stage());
  EXPECT_EQ(e->blendMode, BlendMode::Add);

  rt.advance(100);
  EXPECT_TRUE(e->emitting());
  EXPECT_GT(e->liveParticles(), 0u);
  rt.advance(100);  // past the 150 ms of emission
  EXPECT_FALSE(e->emitting());
  EXPECT_EQ(e->emitted(), 30u);
  size_t out = e->liveParticles();
  EXPECT_EQ(out, 30u);  // none has lived out its life yet

  // Drawing particles: something shows around the point.
  std::string png = (dir / "screen.png").string();
  ASSERT_TRUE(engine->screenshot(png));

  // The last particles came out at 150 ms and live at most 2200 ms.
  rt.advance(1600);  // 1800 ms: the shortest lives (1800) may be over, the longest are not
  EXPECT_FALSE(e->finished());
  EXPECT_GT(e->liveParticles(), 0u);
  // Adds 584 ms to the 1800 already run. That makes 2384, 34 ms past the 2350 at which the longest
  // possible life of the last particle ends.
  rt.advance(150 + 2200 - 1800 + 34);
  EXPECT_EQ(e->liveParticles(), 0u);
  EXPECT_TRUE(e->finished());
  // The test's own pointer keeps the object alive, so it can still be asked about its state after
  // leaving the stage.
  EXPECT_EQ(e->parent(), nullptr);
  EXPECT_TRUE(e->removed());
  EXPECT_EQ(engine->stage().numChildren(), 0u);
  EXPECT_EQ(rt.frameListenerCount(), listenersBefore);
}

TEST_F(EmitterFixture, TwoBurstsAtOnePointRunSideBySide) {
  effects->define("spark_1", spark());
  effects->define("spark_2", spark());
  auto a = effects->start("spark_1", engine->stage(), 100, 100);
  auto b = effects->start("spark_2", engine->stage(), 100, 100);
  engine->runtime().advance(200);
  // Each burst keeps its own count: 200 a second for 150 ms gives 30 apiece, though they share a
  // point.
  EXPECT_EQ(a->emitted(), 30u);
  EXPECT_EQ(b->emitted(), 30u);
  EXPECT_EQ(engine->stage().numChildren(), 2u);
}

TEST_F(EmitterFixture, RemovingTheOwnerEndsTheEmitterCleanly) {
  effects->define("endless", [] {
    EmitterDef d = spark();
    d.duration = -1;  // until stopped
    return d;
  }());
  auto& rt = engine->runtime();
  size_t listenersBefore = rt.frameListenerCount();
  auto screen = make<Group>(&engine->stage());
  // Held weakly, because a shared pointer here would keep the emitter alive and hide whether
  // removing its group frees it.
  std::weak_ptr<Emitter> weak = effects->start("endless", *screen, 0, 0);
  rt.advance(500);
  ASSERT_FALSE(weak.expired());
  EXPECT_TRUE(weak.lock()->emitting());
  // Both references to the group have to go: the stage's by removeSelf, the test's by the reset.
  screen->removeSelf();
  screen.reset();
  rt.advance(100);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(rt.frameListenerCount(), listenersBefore);

  // stop() ends the emission; the particles already out still live out their lives.
  auto e = effects->start("endless", engine->stage(), 0, 0);
  rt.advance(100);
  e->stop();
  size_t n = e->emitted();
  rt.advance(100);
  EXPECT_EQ(e->emitted(), n);
  EXPECT_GT(e->liveParticles(), 0u);
  // 2400 ms after the stop, longer than the 2200 a particle can live.
  rt.advance(2300);
  EXPECT_TRUE(e->finished());
}

TEST_F(EmitterFixture, DefinitionsFromJson) {
  fs::create_directories(dir / "effects");
  std::ofstream(dir / "effects/sparks.json") << R"({
    "spark_1": {"texture": "assets/spark.png", "rate": 100, "duration": 100, "life": 500,
                "colorStart": [1, 0.5, 0], "colorEnd": [1, 0, 0, 0], "additive": true, "gravityY": 50},
    "broken": 12,
    "odd": {"rate": "many", "life": 300}
  })";
  // Counts the definitions that were read: "broken" is a number, not an object, and is skipped,
  // while "odd" counts despite its bad rate.
  EXPECT_EQ(effects->loadFile(*files, "effects/sparks.json"), 2);
  const EmitterDef* d = effects->find("spark_1");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->rate, 100);
  EXPECT_EQ(d->life, 500);
  EXPECT_TRUE(d->additive);
  // A colour given as three numbers gets an alpha of 1.
  EXPECT_EQ(d->colorStart, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(d->colorEnd, (Color{1, 0, 0, 0}));
  EXPECT_EQ(d->gravityY, 50);
  EXPECT_EQ(effects->find("broken"), nullptr);
  const EmitterDef* odd = effects->find("odd");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->rate, EmitterDef{}.rate);  // the bad value is ignored, the rest is read
  EXPECT_EQ(odd->life, 300);

  auto e = effects->start("spark_1", engine->stage(), 0, 0);
  engine->runtime().advance(100);
  // 100 a second for 100 ms.
  EXPECT_EQ(e->emitted(), 10u);
  engine->runtime().advance(600);
  // By now 700 ms have passed, more than the 100 of emission and the 500 of life together.
  EXPECT_TRUE(e->finished());

  // Unknown names and missing files give nothing, and say so.
  EXPECT_EQ(effects->start("no such effect", engine->stage(), 0, 0), nullptr);
  EXPECT_EQ(effects->loadFile(*files, "effects/none.json"), 0);
  std::ofstream(dir / "effects/bad.json") << "{ not json";
  // Text that does not parse counts as no definitions; nothing is thrown.
  EXPECT_EQ(effects->loadFile(*files, "effects/bad.json"), 0);
}
