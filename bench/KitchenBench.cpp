// The kitchen in headless mode with everything built, the light on and every sprite object shown
// and playing (one that ends is started again, untimed): the cost of a frame at 1460 x 720 with
// the view at the left end, the middle and the right end, and at 1920 x 720, where the whole
// kitchen is on screen. The counters give the display objects under the kitchen and the memory of
// the sheet textures it shows, as RGBA.
// Arguments: 0 SDL's software renderer, 1 the offscreen OpenGL path; the window's width; the view
// at 0 the left end, 1 the middle, 2 the right end.

#include <benchmark/benchmark.h>

#include <set>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "bench/BenchApp.hpp"
#include "engine/display/Sprite.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace {

size_t objectsUnder(const engine::DisplayObject& o) {
  size_t n = 1;
  if (auto* g = dynamic_cast<const engine::Group*>(&o))
    for (const auto& c : g->children()) n += objectsUnder(*c);
  return n;
}

}  // namespace

static void BM_KitchenFrame(benchmark::State& state) {
  const bool gpu = state.range(0) == 1;
  const int width = static_cast<int>(state.range(1));
  bench::BenchApp a(
      {.folder = "pimbolo-bench-kitchen", .gpu = gpu, .width = width, .height = 720, .fresh = true});
  if (!a.openFromMenu("kitchen_game")) {
    state.SkipWithError("no kitchen on the menu");
    return;
  }
  a.engine->runtime().advance(1500);
  auto* kitchen = dynamic_cast<app::KitchenScene*>(a.engine->scenes().getScene(app::KitchenScene::kName));
  if (!kitchen) {
    state.SkipWithError("no kitchen scene");
    return;
  }
  auto* light = dynamic_cast<app::kitchen::OnOffButton*>(kitchen->registry().getParent("switch"));
  if (light) {
    light->updateStatus();
    kitchen->onButtonPress(*light, light->isOn());
  }
  std::vector<app::kitchen::SpriteAnimation*> sprites;
  std::set<std::string> sheets;
  double textureBytes = 0;
  for (const auto& o : kitchen->registry().getObjects())
    if (auto* s = dynamic_cast<app::kitchen::SpriteAnimation*>(o.get())) {
      s->isVisible = true;
      s->play();
      sprites.push_back(s);
      if (sheets.insert(s->record().name).second)
        textureBytes += 4.0 * s->sprite().sheet()->contentWidth() * s->sprite().sheet()->contentHeight();
    }
  engine::ScrollView& view = kitchen->scrollView();
  const float range = view.scrollWidth() - view.width();
  const float at[] = {0, -range / 2, -range};
  view.setContentPosition(at[state.range(2)], std::nullopt);
  a.frame();  // textures loaded once
  for (auto _ : state) {
    a.frame();
    state.PauseTiming();
    for (auto* s : sprites)
      if (!s->sprite().isPlaying()) {
        s->reset();
        s->play();
      }
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objectsUnder(view));
  state.counters["sprites"] = static_cast<double>(sprites.size());
  state.counters["sheetTextureMiB"] = textureBytes / (1024.0 * 1024.0);
  const char* where[] = {"left end", "middle", "right end"};
  state.SetLabel(std::string(gpu ? "OpenGL " : "software ") + std::to_string(width) + "x720 " +
                 where[state.range(2)] + (light && light->isOn() ? ", light on" : ""));
}
BENCHMARK(BM_KitchenFrame)
    ->ArgsProduct({{0, 1}, {1460}, {0, 1, 2}})
    ->Args({0, 1920, 0})
    ->Args({1, 1920, 0})
    ->Unit(benchmark::kMillisecond);
