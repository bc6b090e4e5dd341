#pragma once
// The one form of an adventure screen: the adventure's background, one round controller above
// it (at the screen centre or at the content origin) and the home button above everything,
// leaving for the menu. The controller starts once the scene is on screen (or as it begins to
// show, where the def says so); each won round it reports ("next_Round", or the member's own
// nextRoundPhase) goes to the navigation controller, which advances the level and has the controller
// build the next round in place, or, after the last level, leaves for the menu. Hiding stops the
// instruction and the controller, and the scene removes itself, so every visit starts afresh. A
// controller whose table cannot build a round reports "no_round", and the scene leaves as the home
// button does.
//
//   class FishAdventureActivity : public AdventureScene {
//    public:
//     explicit FishAdventureActivity(Services& s)
//         : AdventureScene(s, {.background = "assets/fish_match/background.jpg"}) {}
//    protected:
//     std::shared_ptr<RoundController> makeController(const WidgetContext& c, RoundControllerDef d) override
//     {
//       return FishMatchController::init(c, {.round = std::move(d)});
//     }
//   };

#include <memory>
#include <string>

#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/RoundController.hpp"

namespace app {

struct AdventureSceneDef {
  std::string background;      // the adventure folder's "background.jpg"
  bool atScreenCentre = true;  // false: the controller stays at the content origin
  // When the controller starts: once the scene is on screen, or (a belt that must already run
  // as the screen fades in) before it shows.
  ContentStart start = ContentStart::OnShowDid;
};

class AdventureScene : public ActivityScene {
 public:
  AdventureScene(Services& services, AdventureSceneDef def);

  const std::shared_ptr<RoundController>& controller() const { return controller_; }

 protected:
  // The member's controller, made with the scene's callback.
  virtual std::shared_ptr<RoundController> makeController(const WidgetContext& context,
                                                          RoundControllerDef def) = 0;
  // A report other than "next_Round" (none of the members has one today).
  virtual void onReport(const PhaseEvent&) {}

 private:
  void buildContent(const engine::SceneOptions& options) final;
  void startContent() final;
  void onControllerReport(const PhaseEvent& e);

  AdventureSceneDef def_;
  std::shared_ptr<RoundController> controller_;
};

}  // namespace app
