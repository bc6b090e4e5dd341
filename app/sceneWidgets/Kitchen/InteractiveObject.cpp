#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"

#include "app/sceneWidgets/Kitchen/KitchenScenePaths.hpp"
#include "engine/display/Image.hpp"

namespace app::kitchen {

InteractiveObject::InteractiveObject(engine::Runtime& rt, KitchenRecord r) : KitchenObject(rt, std::move(r)) {
  const auto& row = record().row;
  width_ = row.value("width", kDefaultSize);
  height_ = row.value("height", kDefaultSize);
  initX = record().x.value_or(0);
  initY = record().y.value_or(0);
  initRotation = row.value("rotation", 0.0f);
  rotation = initRotation;
  finalRotation = row.value("finalRotation", kDefaultFinalRotation);
  alpha = row.value("alpha", 1.0f);
  _placedOnPanBurner = row.value("placedOnPanBurner", false);
  _placedOnKattleBurner = row.value("placedOnKattleBurner", false);

  if ((potBack_ = picture("potBackImage", "potBackWidth", "potBackHeight", "_potBack")))
    potBack_->setPosition(0, row.value("potBackY", 0.0f));
  if ((soup_ = picture("soupImage", "soupWidth", "soupHeight", "_soup"))) {
    soup_->setPosition(row.value("soupX", 0.0f), row.value("soupY", 0.0f));
    soup_->isVisible = false;
  }
  image_ = engine::make<engine::Image>(this, picturePath(record().name), width_, height_);
  image_->id = id + "_image";
  if ((broken_ = picture("brokenImage", "brokenWidth", "brokenHeight", "_broken")))
    broken_->isVisible = false;
  if ((zoom_ = picture("zoomImage", "zoomImageWidth", "zoomImageHeight", "_zoom"))) zoom_->isVisible = false;
  if ((drawing_ = picture("drawingImage", "drawingImageWidth", "drawingImageHeight", "_drawing")))
    drawing_->alpha = 0;
}

std::shared_ptr<engine::Image> InteractiveObject::picture(const std::string& nameKey, const char* widthKey,
                                                          const char* heightKey, const char* suffix) {
  const auto& row = record().row;
  auto it = row.find(nameKey);
  if (it == row.end() || !it->is_string() || it->get<std::string>().empty()) return nullptr;
  auto pic = engine::make<engine::Image>(this, picturePath(it->get<std::string>()),
                                         row.value(widthKey, width_), row.value(heightKey, height_));
  pic->id = id + suffix;
  return pic;
}

void InteractiveObject::showSoupImage() {
  if (soup_) soup_->isVisible = true;
}

void InteractiveObject::putBack() {
  toBack();
  xScale = yScale = 1;
  rotation = initRotation;
  setPosition(initX, initY);
  _isPlacedOnActualPlace = true;
}

}  // namespace app::kitchen
