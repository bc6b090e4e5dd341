#pragma once
// Stand-ins for the screens that routing opens before the activities exist: one scene class,
// registered under each exact name, with the home button its contract gives, a "win round"
// control for the round-based ones and the levels as tappable items on the level maps.

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"

namespace app {

struct Services;

struct PlaceholderSpec {
  enum class Kind { Rounds, NoRounds, LevelMap };
  enum class Home { FirstParent, BackScene, StoryList };
  const char* name;
  Kind kind;
  Home home;
};

// Every stand-in scene, by name.
const std::vector<PlaceholderSpec>& placeholderScenes();

class PlaceholderScene : public engine::Scene {
 public:
  PlaceholderScene(Services& services, PlaceholderSpec spec) : s_(services), spec_(spec) {}

  void create(const engine::SceneOptions&) override;
  void show(engine::ScenePhase phase, const engine::SceneOptions&) override;
  void hide(engine::ScenePhase phase) override;

  const PlaceholderSpec& spec() const { return spec_; }
  int roundsBuilt() const { return rounds_; }

 private:
  void buildRound();
  void buildLevelItems();
  void goHome();
  Services& s_;
  PlaceholderSpec spec_;
  std::shared_ptr<engine::Group> content_;
  int rounds_ = 0;
};

}  // namespace app
