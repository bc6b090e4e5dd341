#pragma once
// `sceneWidgets.Kitchen.PaintPapersModule`: a faint frame on the wall that fades in while a
// drawing paper is carried and can hold one paper.

#include "app/sceneWidgets/Kitchen/KitchenObject.hpp"

namespace engine {
class Image;
}

namespace app::kitchen {

class PaintPapersModule : public KitchenObject {
 public:
  static constexpr float kShownAlpha = 0.8f;
  static constexpr engine::Ms kFadeMs = 150;

  PaintPapersModule(engine::Runtime& rt, KitchenRecord record);

  void playVisible();
  void setInvisible();
  bool shown() const { return shown_; }
  void setFilled() { filled_ = true; }
  void setUnFilled() { filled_ = false; }
  bool getFilledStatus() const { return filled_; }
  float initX = 0, initY = 0;
  const std::shared_ptr<engine::Image>& picture() const { return pic_; }

 private:
  void fadeTo(float alpha);
  std::shared_ptr<engine::Image> pic_;
  engine::TransitionHandle fade_;
  bool shown_ = false, filled_ = false;
};

}  // namespace app::kitchen
