#pragma once
// Stand-ins for the screens that routing opens before the activities exist: one scene class in
// the activity scene form, registered under each exact name, with the home button its contract
// gives, a "win round" control for the round-based ones and the levels as tappable items on the
// level maps.

#include <string>
#include <vector>

#include "app/scene/ActivityScene.hpp"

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

class PlaceholderScene : public ActivityScene {
 public:
  PlaceholderScene(Services& services, PlaceholderSpec spec);

  const PlaceholderSpec& spec() const { return spec_; }
  int roundsBuilt() const { return rounds_; }

 protected:
  void buildBackground() override;
  void buildContent(const engine::SceneOptions&) override;
  void onHome() override;

 private:
  void buildRound();
  void buildLevelItems();
  Services& s_;
  PlaceholderSpec spec_;
  int rounds_ = 0;
};

}  // namespace app
