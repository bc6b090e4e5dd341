#pragma once
// A worked example of an activity, to copy when building a screen. It is compiled into the app
// tests only; a real activity's pieces go to the five places of its feature (see the README's
// "Layout"), here with Example standing for <Feature> and <Scene>:
//
//   tests/app/Example/ExampleActivity.hpp/.cpp  ->  app/scene/<Category>/<Scene>.hpp/.cpp
//   tests/app/Example/ExampleRecord.cpp         ->  app/sceneWidgets/<Feature>/<Feature>Record.cpp
//   tests/app/Example/ExampleActivityTest.cpp   ->  tests/app/<Feature>/<Scene>Test.cpp
//   its widgets, controller and data modules    ->  app/sceneWidgets/<Feature>/
//   its data files                              ->  resources/sceneWidgets/<Feature>/
//   its pictures and sounds                     ->  assets/manifest/<Feature>.json
//
// The scene stays thin: the activity scene frame gives it the background, the home button and the
// celebration, and stops everything it started through the frame when it is hidden. Each round
// shows one star; tapping it wins the round, and the next level's round is built in place.

#include "app/scene/ActivityScene.hpp"

namespace app::example {

class ExampleActivity : public ActivityScene {
 public:
  static constexpr const char* kStar = "example_star";  // the id that tests and scripts tap

  explicit ExampleActivity(Services& services);

  int roundsBuilt() const { return rounds_; }

 protected:
  void buildBackground() override;
  void buildContent(const engine::SceneOptions& options) override;

 private:
  void buildRound();
  int rounds_ = 0;
};

}  // namespace app::example
