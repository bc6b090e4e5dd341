// Spelling and memory pairs at 1460 x 720 in headless mode: the cost of a frame of a 12-card deal
// while cards turn and sparks fly, and of a 10-letter word while a tile flies with its sparks.
// Argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/App.hpp"
#include "app/Host.hpp"
#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/scene/MatchingPairPlayActivity.hpp"
#include "app/scene/SpellingPlayActivity.hpp"
#include "app/utilities/ParticleSpark.hpp"
#include "engine/Engine.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace fs = std::filesystem;

namespace {

// The app as main builds it, headless at 1460 x 720, with a catalogue whose activity has the
// rounds given as its levels.
struct SubjectApp {
  SubjectApp(bool gpu, const std::string& id, const std::vector<std::string>& rounds) {
    root = fs::temp_directory_path() / "pimbolo-bench-subjects";
    fs::create_directories(root / "docs");
    fs::create_directories(root / "pack/game");
    std::ifstream in(std::string(PIMBOLO_SOURCE_RESOURCES) + "/game/parameters.json");
    nlohmann::json c = nlohmann::json::parse(in);
    c["games"][id]["levels"] = nlohmann::json::array();
    for (const auto& r : rounds) c["games"][id]["levels"].push_back({{"name", r}});
    std::ofstream(root / "pack/game/parameters.json") << c.dump();
    app::HostOptions ho;
    ho.headless = true;
    ho.headlessGpu = gpu;
    ho.width = 1460;
    ho.height = 720;
    ho.packs = {root / "pack"};
    ho.documentsDir = root / "docs";
    ho.environment = std::map<std::string, std::string>{};
    host = std::make_unique<app::Host>(ho);
    engine = &host->engine;
    app = std::make_unique<app::App>(*engine, host->platform, kept);
    host->platform.systemEvents().emit(engine::SystemEventType::Start);
    engine->scenes().gotoScene(app::MainScrollMenu::kName);
    engine->runtime().advance(100);
    activity = id;
  }
  ~SubjectApp() {
    app.reset();
    host.reset();
  }
  bool open() {
    auto& gc = *app->services().GameController;
    auto [sort, position] =
        gc.getParentAndSubGameIndex(gc.getParentGameName(activity).value_or(""), activity);
    if (position <= 0) return false;
    gc.openFromMenu(sort, position);
    engine->runtime().advance(600);
    return true;
  }
  void frame() {
    engine->runtime().advance(33);
    engine->render();
  }

  fs::path root;
  std::string activity;
  std::unique_ptr<app::Host> host;
  engine::Engine* engine = nullptr;
  app::Kept kept;
  std::unique_ptr<app::App> app;
};

}  // namespace

// Six pairs dealt (the round of level index 5); two cards that do not match are turned every
// 30 frames, and they turn back, with a pair of spark bursts at them each time.
static void BM_MemoryTwelveCardDealWhileCardsTurn(benchmark::State& state) {
  // The level index, not its name, sets the pairs: five levels, opened until the draw is 5.
  SubjectApp a(state.range(0) == 1, "fruits_pair_matching_game",
               {"level_1", "level_2", "level_3", "level_4", "level_5"});
  app::MatchingPairPlayActivity* m = nullptr;
  for (int tries = 0; tries < 100; ++tries) {
    if (!a.open()) break;
    m = dynamic_cast<app::MatchingPairPlayActivity*>(
        a.engine->scenes().getScene(app::MatchingPairPlayActivity::kName));
    if (m && m->cards().size() == 12) break;
    a.app->services().GameController->goBackToFirstParentGame();
    a.engine->runtime().advance(1000);
    a.engine->scenes().removeHidden();
    m = nullptr;
  }
  if (!m) {
    state.SkipWithError("no 12-card deal");
    return;
  }
  a.engine->runtime().advance(2200);
  app::ParticleSpark& sparks = *a.app->services().particleSpark;
  int step = 0;
  auto frame = [&] {
    if (step++ % 30 == 0) {
      for (const char* id : {"card_1_a", "card_2_a"}) {
        engine::tapById(*a.engine, id);
        if (auto* c = engine::findShownById(a.engine->stage(), id)) {
          engine::Point p = c->localToContent(0, 0);
          sparks.onStartParticleSpark(p.x, p.y, "spark_1");
        }
      }
    }
    a.frame();
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) frame();
  state.counters["cards"] = static_cast<double>(m->cards().size());
}
BENCHMARK(BM_MemoryTwelveCardDealWhileCardsTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Watermelon": ten tiles at 0.88; the next right tile is tapped as soon as the one before has
// landed, so a tile is always in flight with its two spark bursts. The word is built again when
// it is complete.
static void BM_SpellingTenTilesMidFlight(benchmark::State& state) {
  SubjectApp a(state.range(0) == 1, "fruits_spelling_game", {"level_10"});
  if (!a.open()) {
    state.SkipWithError("no thumbnail");
    return;
  }
  auto* s =
      dynamic_cast<app::SpellingPlayActivity*>(a.engine->scenes().getScene(app::SpellingPlayActivity::kName));
  if (!s || s->tiles().size() != 10) {
    state.SkipWithError("no ten-letter word");
    return;
  }
  a.engine->runtime().advance(3000);
  auto frame = [&] {
    if (s->inputOpen() && s->nextPosition() <= 10) {
      engine::tapById(*a.engine, "tile_" + std::to_string(s->nextPosition()));
      if (s->nextPosition() == 10) {
        // The last tile: start again before the round ends.
        state.PauseTiming();
        a.engine->runtime().advance(1700);
        a.app->services().GameController->goBackToFirstParentGame();
        a.engine->runtime().advance(1000);
        a.engine->scenes().removeHidden();
        a.open();
        s = dynamic_cast<app::SpellingPlayActivity*>(
            a.engine->scenes().getScene(app::SpellingPlayActivity::kName));
        a.engine->runtime().advance(3000);
        state.ResumeTiming();
      }
    }
    a.frame();
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) {
    if (!s) break;
    frame();
  }
}
BENCHMARK(BM_SpellingTenTilesMidFlight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
