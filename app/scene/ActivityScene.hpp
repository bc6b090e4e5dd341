#pragma once
// The one form of every activity screen: a full-screen background, the activity's content and
// the frame's home button at the top left (FrameScene, shared with the level maps). The form owns the scene's
// phases; an activity fills in what it builds and starts, and starts its timers, transitions, widgets, hint
// hand, instruction and celebration through the helpers here, so that the hide phase stops every one of them
// before the scene removes itself (a later visit builds everything anew).
//
//   class AquaBoatAdventureActivity : public ActivityScene {
//    public:
//     explicit AquaBoatAdventureActivity(Services& s) : ActivityScene(s, form()) {}
//     static ActivitySceneParams form() {
//       ActivitySceneParams p;
//       p.background = "assets/aqua_boat_adventure/background.jpg";
//       p.contentStarts = ContentStart::OnShowDid;
//       return p;
//     }
//    protected:
//     void buildContent(const engine::SceneOptions&) override {
//       controller_ = addWidget(std::make_shared<RoundController>(...));
//     }
//     void startContent() override { controller_->start(); }
//     // the controller's "next_Round" answers with nextRound([this] { controller_->reset(); });
//   };
//
// and its record names it: .makeScene = makeScene<AquaBoatAdventureActivity> (app/game/ActivityRecord.hpp).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/scene/FrameScene.hpp"
#include "app/sceneWidgets/HintHand/HintHand.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/audio/Audio.hpp"

namespace app {

struct Services;
class Congratulations;

// Where the content starts: when the scene is created (learning activities, the picture
// puzzle), before it shows, or once it is on screen (the adventures), optionally after a delay.
enum class ContentStart { OnCreate, OnShowWill, OnShowDid };

// Where the home button leaves to. Own: the scene overrides onHome.
enum class HomeAction { FirstParentGame, GameplayBackScene, Own };

struct ActivitySceneParams {
  std::string background;      // a _WC x _HC picture at the centre; empty: buildBackground draws its own
  bool whiteUnderlay = false;  // a plain white rectangle under the picture
  ContentStart contentStarts = ContentStart::OnCreate;
  engine::Ms startDelay = 0;  // with OnShowDid: how long after the scene is on screen
  HomeAction home = HomeAction::FirstParentGame;
};

class ActivityScene : public FrameScene {
 public:
  ActivityScene(Services& services, ActivitySceneParams params);
  ~ActivityScene() override;

  // The phases are the form's own.
  void create(const engine::SceneOptions& options) final;
  void show(engine::ScenePhase phase, const engine::SceneOptions& options) final;
  void hide(engine::ScenePhase phase) final;
  void destroy() final;

  const ActivitySceneParams& params() const { return params_; }
  // True once the scene has been stopped (hidden or destroyed).
  bool stopped() const { return stopped_; }
  const std::shared_ptr<Congratulations>& celebration() const { return celebration_; }

 protected:
  // Into view(), below everything else. The default draws the params' picture.
  virtual void buildBackground();
  // Builds the first round's content into content().
  virtual void buildContent(const engine::SceneOptions& options) = 0;
  // Runs at the point that params().contentStarts names.
  virtual void startContent() {}
  // Hide (will): stops what the helpers below cannot know of (physics, per-frame work, a
  // further sound channel). Everything started through the helpers is stopped anyway.
  virtual void stopContent() {}
  // Extra work of a scene in its show phases (an analytics event, a spoken welcome).
  virtual void onShow(engine::ScenePhase, const engine::SceneOptions&) {}
  // The home button's release. The default leaves as params().home says.
  virtual void onHome();

  engine::Group& content() const { return *content_; }
  const std::shared_ptr<engine::Group>& contentGroup() const { return content_; }

  // The scene's timers, transitions and frame listeners; cancelled on hide. Work started straight
  // on the runtime ends there too when it takes tasks() as its owner (or with the scene's
  // removal, when it takes the view).
  Tasks& tasks() { return tasks_; }

  // Inserts a widget (into content() unless a parent is given) and stops it on hide.
  template <class W>
  std::shared_ptr<W> addWidget(std::shared_ptr<W> widget, engine::Group* parent = nullptr) {
    static_assert(std::is_base_of_v<WidgetGroup, W>, "widgets derive from WidgetGroup");
    (parent ? parent : content_.get())->insert(widget);
    widgets_.push_back(widget);
    return widget;
  }
  // Stops a widget and removes it (a round's widgets, when the next round is built).
  void removeWidget(const std::shared_ptr<WidgetGroup>& widget);

  // The hint hand: holding a new one stops and removes the one held before; hide withdraws it.
  void setHintHand(std::shared_ptr<WidgetGroup> hand);
  // Withdraws the hint held and shows a new hand gliding between the points (content coordinates).
  // Nothing once the scene has stopped.
  std::shared_ptr<HintHand> showHintHand(HintPoints points);
  // Withdraws the hint held, if any (the child acted, the round ended).
  void clearHintHand();
  const std::shared_ptr<WidgetGroup>& hintHand() const { return hintHand_; }

  // Speaks an instruction; the completion is not called once the scene has stopped.
  void playInstruction(const std::string& key, engine::SoundCallback onComplete = {});

  // Starts the celebration above the whole screen; the continuation runs when it ends, unless
  // the scene stops first. A celebration still running is ended first.
  void celebrate(std::function<void()> continuation);
  // After a won round: on to the next level, building the next round in place when there is one
  // (after the last level the navigation controller leaves the scene).
  void nextRound(std::function<void()> buildNextRound);
  // The two together, as a won round of a learning activity ends.
  void celebrateThenNextRound(std::function<void()> buildNextRound);

 private:
  void stopEverything();
  void start();
  ActivitySceneParams params_;
  Tasks tasks_;
  std::shared_ptr<engine::Group> content_;
  std::vector<std::shared_ptr<WidgetGroup>> widgets_;
  std::shared_ptr<WidgetGroup> hintHand_;
  std::shared_ptr<Congratulations> celebration_;
  bool started_ = false;
  bool stopped_ = false;
};

}  // namespace app
