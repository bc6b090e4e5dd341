#pragma once
// A basket of the fish adventure: its picture anchored at the middle of its bottom edge, so
// that its position is that point and it grows and shrinks about it; its colour is the match key.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct BasketDef {
  ImageSpec data;     // the record's answerImg, 250 x 147
  std::string tag{};  // the colour
};

class Basket : public WidgetGroup {
 public:
  static std::shared_ptr<Basket> init(const WidgetContext& context, BasketDef def);

  const std::string& tag() const { return def_.tag; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }
  float pictureHeight() const { return def_.data.height; }

  // Grows in from 0.01 after the delay (500 ms, in-out-elastic), then calls done.
  void moveBasketOnScreen(engine::Ms delay, std::function<void()> done);
  // Fades out (200 ms), then calls done.
  void removeBasket(std::function<void()> done);
  void scaleUp() { xScale = yScale = 1.2f; }
  void scaleDown() { xScale = yScale = 1; }

 private:
  explicit Basket(const WidgetContext& context, BasketDef def);
  BasketDef def_;
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace app
