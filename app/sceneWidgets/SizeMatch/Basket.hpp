#pragma once
// A basket of size matching: its back picture stands on the basket's point (the middle of its
// bottom edge), so the basket grows upward from there. Its size is the match key. The front of
// the basket is a plain picture in the controller's fronts layer, over the same point.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/SizeMatch/SizeMatchUpData.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

namespace SizeMatch {

struct BasketDef {
  BasketSize data;   // its row of the basket sizes
  std::string path;  // the back picture
};

class Basket : public WidgetGroup {
 public:
  static constexpr const char* kBack = "assets/size_match/basketBack.png";
  static constexpr const char* kFront = "assets/size_match/basketFront.png";

  static std::shared_ptr<Basket> init(const WidgetContext& context, BasketDef def);

  // Grows to the scale in 300 ms after the delay (out-back); then onDone.
  void basketOnScreen(float scale, engine::Ms delay, std::function<void()> onDone);
  // Fades to alpha 0 in 200 ms after the delay; then onDone.
  void removeBasket(engine::Ms delay, std::function<void()> onDone);

  const std::string& tag() const { return def_.data.tag; }
  const BasketSize& size() const { return def_.data; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

 private:
  Basket(const WidgetContext& context, BasketDef def);
  BasketDef def_;
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace SizeMatch
}  // namespace app
