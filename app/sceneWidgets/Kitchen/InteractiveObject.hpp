#pragma once
// `sceneWidgets.Kitchen.InteractiveObject`: a picture object of the kitchen that a child can pick
// up (a knife, a bowl, a plate, a pot, a fruit, a tin, a pencil, a drawing paper). It is a group
// at its record's place holding, from back to front: the pot's back wall, the soup (hidden), the
// main picture, the broken picture (hidden), the zoomed picture (hidden) and the drawing (shown at
// opacity 0). Its body is the scene's, off while it rests.

#include "app/sceneWidgets/Kitchen/KitchenObject.hpp"

namespace engine {
class Image;
}

namespace app::kitchen {

class InteractiveObject : public KitchenObject {
 public:
  static constexpr float kDefaultSize = 100;
  static constexpr float kDefaultFinalRotation = 90;

  InteractiveObject(engine::Runtime& rt, KitchenRecord record);

  float initX = 0, initY = 0, initRotation = 0;
  float finalRotation = kDefaultFinalRotation;
  bool _placedOnPanBurner = false, _placedOnKattleBurner = false;
  bool _isPlacedOnActualPlace = true;

  // Shows the soup picture, where the record gives one.
  void showSoupImage();
  // Back to the starting place: scale 1, the home rotation and position, counted as placed.
  void putBack();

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
  float width_ = kDefaultSize, height_ = kDefaultSize;
  std::shared_ptr<engine::Image> potBack_, soup_, image_, broken_, zoom_, drawing_;
};

}  // namespace app::kitchen
