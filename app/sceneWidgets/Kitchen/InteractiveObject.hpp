#pragma once
// `sceneWidgets.Kitchen.InteractiveObject`: a picture object of the kitchen that a child can pick
// up (a knife, a bowl, a plate, a pot, a fruit, a tin, a pencil, a drawing paper). It is a group
// at its record's place holding, from back to front: the pot's back wall, the soup (hidden), the
// main picture, the broken picture (hidden), the zoomed picture (hidden) and the drawing (shown at
// opacity 0). Its body is the scene's, off while it rests.

#include "app/sceneWidgets/Kitchen/KitchenObject.hpp"

namespace engine {
class Image;
class TouchInput;
}  // namespace engine

namespace app::kitchen {

class InteractiveObject : public KitchenObject {
 public:
  static constexpr float kDefaultSize = 100;
  static constexpr float kDefaultFinalRotation = 90;

  InteractiveObject(engine::Runtime& rt, KitchenRecord record);

  float finalRotation = kDefaultFinalRotation;
  bool _placedOnPanBurner = false, _placedOnKattleBurner = false;

  static constexpr engine::Ms kTiltMs = 150, kPutBackMs = 5000, kDrawingMs = 200;
  static constexpr float kDustbinX = 269, kDustbinY = 424;
  static constexpr float kZoomedDrawingScale = 1.6f;

  // Shows the soup picture, where the record gives one.
  void showSoupImage();
  // Back to the starting place: scale 1, the home rotation and position, counted as placed.
  void putBack() override;
  // The pick-up tilt: to the home rotation plus finalRotation at full size, in 150 ms.
  void pickUp();
  // Flies into the dustbin (shrinking to nothing in 150 ms), takes what rides on it along, and
  // comes back 5 s later.
  void putIntoDustbin() override;
  // Breaks (the broken picture instead of the main one, no touches) and comes back whole 5 s
  // later; without a broken picture only a console line.
  void broken();
  // The 5 s return; a pending one is replaced, so the object comes back once, after the last start.
  void startPutBackTimer() override;
  // A plate that comes back takes the object it held back to that object's own place.
  void putAttachedChildBack();
  void cancelTimer();
  // The intact look after a return: the main picture fades in, riders rewind, and the visibility
  // follows the parent (unless the record says to leave it).
  void makeItNormal();
  // Drawing papers: the enlarged picture with its drawing 1.6 times as large, and back (not while
  // the paper lies on a wall spot); the drawing fades in over 200 ms.
  void playZoomedImage();
  void playHideZoomedImage();
  void startDrawing();
  void placeOnNewPosition(float x, float y, KitchenObject* spot);
  void clean() override;

  bool isBroken() const;
  bool _isPlacedOnNew = false;
  KitchenObject* _occupiedPlacedObj = nullptr;
  // Whether touches are taken (false while broken).
  bool enabled = true;
  // "interact" events: the phases "press", "moved" and "ended" (also for a cancelled touch).
  static constexpr const char* kPress = "press";
  static constexpr const char* kMoved = "moved";
  static constexpr const char* kEnded = "ended";
  PhaseCallback onEvent;
  // Whether the kitchen takes touches now; while it says no a touch is left to what lies below
  // (the scroll view).
  std::function<bool()> isTouchEnabled;
  // The touch input that holds a carried object's focus (the scene's).
  engine::TouchInput* touchInput = nullptr;

  // The size of the main picture (what the physics box without `shapes` covers).
  float pictureWidth() const { return width_; }
  float pictureHeight() const { return height_; }

  const std::shared_ptr<engine::Image>& image() const { return image_; }
  const std::shared_ptr<engine::Image>& brokenImage() const { return broken_; }
  const std::shared_ptr<engine::Image>& zoomImage() const { return zoom_; }
  const std::shared_ptr<engine::Image>& drawingImage() const { return drawing_; }
  const std::shared_ptr<engine::Image>& soupImage() const { return soup_; }
  const std::shared_ptr<engine::Image>& potBackImage() const { return potBack_; }

 private:
  std::shared_ptr<engine::Image> picture(const std::string& nameKey, const char* widthKey,
                                         const char* heightKey, const char* suffix);
  void cancelTransition();
  bool touch(const engine::TouchEvent& e);
  float width_ = kDefaultSize, height_ = kDefaultSize;
  engine::TransitionHandle trans_, drawingTrans_;
  engine::TimerHandle timer_;
  std::shared_ptr<engine::Image> potBack_, soup_, image_, broken_, zoom_, drawing_;
};

}  // namespace app::kitchen
