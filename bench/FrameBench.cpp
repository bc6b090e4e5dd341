// Frame cost of the renderer in headless mode, and the cost of bringing an engine up to its
// first frame.

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
fs::path benchAssets() {
  fs::path dir = fs::temp_directory_path() / "pimbolo-bench-assets";
  fs::create_directories(dir / "assets");
  for (int i = 0; i < 10; ++i) {
    fs::path p = dir / "assets" / ("pic" + std::to_string(i) + ".png");
    if (fs::exists(p)) continue;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20 * i, 200 - 15 * i, 120, 220));
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
  }
  return dir;
}

EngineOptions options(bool gpu = false) {
  EngineOptions o;
  o.headless = true;
  o.headlessGpu = gpu;
  o.width = 1460;
  o.height = 720;
  return o;
}
}  // namespace

// 500 pictures of 100 x 100 units and 100 texts at 1460 x 720 pixels.
static void BM_FrameOf500ImagesAnd100Texts(benchmark::State& state) {
  Files files{{benchAssets()}, {}};
  Engine e(options(state.range(0) == 1), files);
  for (int i = 0; i < 500; ++i) {
    auto img = make<Image>(&e.stage(), "assets/pic" + std::to_string(i % 10) + ".png", 100, 100);
    img->setPosition(float((i * 37) % 1300) + 50, float((i * 53) % 560) + 50);
  }
  for (int i = 0; i < 100; ++i) {
    auto t = make<Text>(&e.stage(), e.fonts(), "Label " + std::to_string(i), "", 24);
    t->setPosition(float((i * 97) % 1300) + 60, float((i * 31) % 560) + 40);
  }
  e.render();  // loads textures and text once
  for (auto _ : state) {
    e.runtime().advance(33);
    e.render();
  }
}
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.
BENCHMARK(BM_FrameOf500ImagesAnd100Texts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_EngineToFirstFrame(benchmark::State& state) {
  auto o = options();
  Files files{{benchAssets()}, {}};
  for (auto _ : state) {
    Engine e(o, files);
    e.render();
  }
}
BENCHMARK(BM_EngineToFirstFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
