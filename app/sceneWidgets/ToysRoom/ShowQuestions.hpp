#pragma once
// The think bubble over the child's head, holding the current question: the bubble picture and,
// on it, the asked toy's picture filled black at alpha 0.3 (its silhouette). The group's origin is
// its bottom-right corner, the point it is placed at and grows from; the bubble picture keeps
// that corner whatever the silhouette's offset, so the bubble never shifts between questions.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/ToysRoom/GoodsData.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

class ShowQuestions : public WidgetGroup {
 public:
  static constexpr const char* kBubblePicture = "assets/toys_room/think_bubble.png";
  static constexpr float kBubbleWidth = 238, kBubbleHeight = 184;
  static constexpr float kSilhouetteAlpha = 0.3f;
  static constexpr engine::Ms kGrowTime = 320, kShrinkTime = 500;

  static std::shared_ptr<ShowQuestions> init(const WidgetContext& context, const GoodsData& data);

  // A fresh bubble picture and silhouette for the toy; the earlier question's are taken away.
  void createQuestion(int toyId);
  // "bubble_pop", then from scale 0.01 to 1 in 320 ms (out back) with its bottom-right corner at
  // (x, y); done once grown.
  void showQuestion(float px, float py, std::function<void()> done);
  // Alpha 0 at once, shrinking to 0.01 in 500 ms; done once shrunk.
  void scaleDownQuestion(std::function<void()> done);
  void stop() override;

  const std::shared_ptr<engine::Image>& bubble() const { return bubble_; }
  const std::shared_ptr<engine::Image>& silhouette() const { return silhouette_; }
  int question() const { return question_; }

 private:
  ShowQuestions(const WidgetContext& context, const GoodsData& data);
  const WidgetContext& context_;
  const GoodsData& data_;
  std::shared_ptr<engine::Image> bubble_, silhouette_;
  int question_ = 0;
  engine::TransitionHandle show_, shrink_;
};

}  // namespace app
