#pragma once
// Stand-ins for the screens that routing opens before the activities exist: one scene class in
// the activity scene form, with the home button its contract gives, a "win round" control for the
// round-based ones and the levels as tappable items on the level maps. The records
// (app/game/ActivityRecord.hpp) name it as the maker of every screen not built yet.

#include "app/game/ActivityRecord.hpp"
#include "app/scene/ActivityScene.hpp"

namespace app {

struct Services;

struct PlaceholderSpec {
  enum class Kind { Rounds, NoRounds, LevelMap };
  // Activity: to the activity's level map when it has one, otherwise to the menu (a level map
  // goes to the menu); StoryList: to the story list.
  enum class Home { Activity, StoryList };
  Kind kind;
  Home home = Home::Activity;
};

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
