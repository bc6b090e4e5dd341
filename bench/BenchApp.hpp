// The app as main builds it, headless, on a documents folder of its own, for the benchmarks: one
// fixture so that every screen's benchmark starts the app the same way.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "app/App.hpp"
#include "app/Host.hpp"
#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/sceneWidgets/RatePopups.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace bench {

struct BenchAppDef {
  std::string folder;                              // under the temporary folder, "pimbolo-bench-<name>"
  bool gpu = false;                                // the offscreen OpenGL path, else SDL's software renderer
  int width = 1136, height = 640;                  // pixels
  bool fresh = false;                              // start from an empty documents folder
  std::string scene = app::MainScrollMenu::kName;  // the first scene shown
  engine::Ms settle = 100;                         // ms run after it is shown
};

struct BenchApp {
  explicit BenchApp(const BenchAppDef& def) {
    docs = std::filesystem::temp_directory_path() / def.folder;
    std::error_code ec;
    if (def.fresh) std::filesystem::remove_all(docs, ec);
    std::filesystem::create_directories(docs);
    removeDocs = def.fresh;
    app::HostOptions ho;
    ho.headless = true;
    ho.headlessGpu = def.gpu;
    ho.width = def.width;
    ho.height = def.height;
    ho.documentsDir = docs;
    ho.environment = std::map<std::string, std::string>{};
    host = std::make_unique<app::Host>(ho);
    engine = &host->engine;
    app = std::make_unique<app::App>(*engine, host->platform, kept);
    host->platform.systemEvents().emit(engine::SystemEventType::Start);
    engine->scenes().gotoScene(def.scene);
    engine->runtime().advance(def.settle);
    // From the second start on, the rating popup opens over the menu when it is due and takes
    // the touches; the benchmarks measure the screens, so it is closed as a parent would.
    if (app::RatePopups* popups = app->services().utility->ratePopups()) popups->clear();
  }
  ~BenchApp() {
    app.reset();
    host.reset();
    std::error_code ec;
    if (removeDocs) std::filesystem::remove_all(docs, ec);
  }
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  // The road of a thumbnail tap on the menu; false when the menu does not hold the activity.
  bool openFromMenu(const std::string& id) {
    auto& gc = *app->services().GameController;
    auto [sort, position] = gc.getParentAndSubGameIndex(gc.getParentGameName(id).value_or(""), id);
    if (position <= 0) return false;
    gc.openFromMenu(sort, position);
    return true;
  }
  // An activity's level scene as its level map opens it, run for settleMs.
  template <class SceneT>
  SceneT* openLevel(const std::string& id, int level, engine::Ms settleMs) {
    if (!openFromMenu(id)) return nullptr;
    engine->runtime().advance(1000);
    app::Services& s = app->services();
    s.GAMESLIST->getGameById(id)->setCurrentLevel(level);
    s.GameController->gotoLevel();
    engine->runtime().advance(settleMs);
    return dynamic_cast<SceneT*>(engine->scenes().getScene(SceneT::kName));
  }
  void frame() {
    engine->runtime().advance(33);
    engine->render();
  }

  std::filesystem::path docs;
  bool removeDocs = false;
  std::unique_ptr<app::Host> host;
  engine::Engine* engine = nullptr;
  app::Kept kept;
  std::unique_ptr<app::App> app;
};

}  // namespace bench
