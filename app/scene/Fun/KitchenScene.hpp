#pragma once
// "scene.Fun.KitchenScene": the free-play kitchen. A kitchen picture wider than the screen in a
// horizontal scroll view, a physics world whose static ground body holds the floor, ceiling,
// walls and invisible ledges, the objects built from the records in four layer groups, the light
// overlay and the home button. Nothing starts on show; hiding stops the world, the per-frame step
// and every object, and the scene removes itself, so every visit starts from the data.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/Kitchen/ActionUtility.hpp"
#include "app/sceneWidgets/Kitchen/KitchenParameters.hpp"
#include "app/sceneWidgets/Kitchen/ObjectController.hpp"

namespace engine {
class Image;
class Rect;
class ScrollView;
struct TouchEvent;
namespace physics {
class World;
}
}  // namespace engine

namespace app {

namespace kitchen {
class InteractiveObject;
class OnOffButton;
class PaintPapersModule;
class SpriteAnimation;
}  // namespace kitchen

class KitchenScene : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.Fun.KitchenScene";
  static constexpr float kKitchenWidth = 1692, kKitchenHeight = 770;
  static constexpr float kScrollWidth = 1690;  // two less than the picture
  static constexpr float kLedgeThickness = 10, kWallMargin = 40;
  static constexpr float kOverlayAlpha = 0.13f;
  // Collision categories and masks.
  static constexpr uint16_t kGroundCategory = 1, kGroundMask = 15;
  static constexpr uint16_t kInteractiveCategory = 4, kInteractiveMask = 3;
  static constexpr uint16_t kStickerCategory = 8, kStickerMask = 1;

  explicit KitchenScene(Services& services);
  ~KitchenScene() override;

  kitchen::ObjectController& registry() { return registry_; }
  engine::ScrollView& scrollView() const { return *scroll_; }
  engine::physics::World& world() const { return *world_; }
  engine::Group& objectGroup() const { return *objectGroup_; }
  // Layer groups 1 to 4.
  engine::Group& layer(int n) const { return *layers_.at(static_cast<size_t>(n - 1)); }
  const std::shared_ptr<engine::Rect>& lightOverlay() const { return overlay_; }
  const std::shared_ptr<engine::Image>& arrow() const { return arrow_; }

  // Shows or hides the light overlay (the light switch's doing).
  void setLightOverlayVisible(bool visible);
  // The scene-wide touch lock.
  bool touchAllowed = true;

  // The state form of a handler on one object.
  void runStateAction(kitchen::KitchenObject& object, const std::string& name, bool state,
                      kitchen::KitchenObject* parent);
  // What a button's press does to its children (and the switch to the light).
  void onButtonPress(kitchen::OnOffButton& button, bool isOn);

  // A sprite object's open state handed to its children.
  void pushSpriteState(kitchen::SpriteAnimation& sprite);
  // The end of one of a sprite object's animations.
  void onSpriteEnded(kitchen::SpriteAnimation& sprite);
  // Whether the curtain is open (the window moves only then).
  bool isCurtainOpen() const;

  // The parent form of a handler on one object.
  void runAction(kitchen::KitchenObject& object, const std::string& name, kitchen::KitchenObject* parent,
                 bool forced);
  // A picture object pressed, carried and let go.
  void onInteract(kitchen::InteractiveObject& o, const std::string& phase);
  // Every other resting object stays put while `object` is carried (off), and again after (on);
  // the shelves behind open doors let the carried object in.
  void applyDisabledElements(kitchen::KitchenObject& object, bool on);
  // The touch-end actions replayed as forced after a return, and the put-back parent's re-close.
  void resetTouchActions(kitchen::KitchenObject& object);
  // The object an id names; a dangling one gets a console line (once) and is skipped.
  kitchen::KitchenObject* reference(const kitchen::KitchenObject& from, const std::string& id,
                                    const char* key);
  // The scene's drag of a sprite object (while its drag is enabled); consumes what it handles.
  bool onSpriteTouch(kitchen::SpriteAnimation& sprite, const engine::TouchEvent& e);

  // The ground body's 11 elements, relative to the picture's centre.
  static std::vector<std::vector<engine::Point>> groundElements();

 protected:
  void buildBackground() override;
  void buildContent(const engine::SceneOptions& options) override;
  void stopContent() override;

 private:
  void buildObjects();
  void layerPass();
  void register_(const kitchen::KitchenObjectPtr& o);
  // The collision handler of picture and sprite objects alike (a sprite goes to the back first).
  void onContact(kitchen::KitchenObject& o, const engine::physics::ContactEvent& e);
  void onInteractiveImpact(kitchen::InteractiveObject& o, const engine::physics::ImpactEvent& e);
  void lockOnRelease(kitchen::KitchenObject& o);
  // A carried object let go where the screen reaches past a wall, the ceiling or the floor is
  // put back inside the room first, or its body would be pushed out of the kitchen.
  void keepInsideRoom(kitchen::KitchenObject& o);
  // Opens the lock that `o`'s release closed; after a contact the freeze ends 10 ms later.
  void reopenLock(kitchen::KitchenObject& o, bool afterContact);
  bool parentIsOn(const kitchen::KitchenObject& o);
  void runTouchPass(kitchen::KitchenObject& o, const std::vector<std::string>& ids,
                    const std::vector<std::string>& actions, bool forced, const char* key);
  void runTouchRotateActions(kitchen::KitchenObject& o);
  void runTouchEndActions(kitchen::KitchenObject& o, bool forced);
  kitchen::KitchenObject* falling_ = nullptr;  // whose release closed the lock
  std::set<std::string> dangling_;
  std::vector<kitchen::KitchenObject*> carryFreezeList_, drawingPapers_, wallSpots_;
  std::map<kitchen::KitchenObject*, bool> frozen_;  // isBodyValueChanged

  kitchen::ObjectController registry_;
  std::vector<kitchen::KitchenObjectPtr> cleanList_;
  std::shared_ptr<engine::ScrollView> scroll_;
  std::unique_ptr<engine::physics::World> world_;
  std::shared_ptr<engine::Image> ground_, arrow_;
  std::shared_ptr<engine::Group> objectGroup_;
  std::vector<std::shared_ptr<engine::Group>> layers_;
  std::shared_ptr<engine::Rect> overlay_;
  engine::FrameListenerId frameListener_ = 0;
};

}  // namespace app
