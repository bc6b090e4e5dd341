#pragma once
// The main menu (a stand-in until the real menu lands): one line per category in the
// catalogue's order, each followed by its activities as tappable items whose ids are the
// activity ids. Built once per run and kept.

#include "engine/scene/Scene.hpp"

namespace app {

struct Services;

class MainScrollMenu : public engine::Scene {
 public:
  static constexpr const char* kName = "scene.MainScrollMenu";
  explicit MainScrollMenu(Services& services) : s_(services) {}
  void create(const engine::SceneOptions&) override;
  void show(engine::ScenePhase phase, const engine::SceneOptions&) override;

 private:
  Services& s_;
};

}  // namespace app
