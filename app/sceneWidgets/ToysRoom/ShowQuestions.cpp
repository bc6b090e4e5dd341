/*
 * Draws the asked toy as a faint black shape on a bubble and grows or shrinks the two together as
 * one group. createQuestion comes first and makes the pictures but leaves alpha alone;
 * showQuestion places the group and makes it visible; scaleDownQuestion hides it. The last two
 * animate the same scale, so before starting they cancel whatever show_ and shrink_ still run.
 */
#include "app/sceneWidgets/ToysRoom/ShowQuestions.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"

namespace app {

std::shared_ptr<ShowQuestions> ShowQuestions::init(const WidgetContext& context, const GoodsData& data) {
  return std::shared_ptr<ShowQuestions>(new ShowQuestions(context, data));
}

ShowQuestions::ShowQuestions(const WidgetContext& context, const GoodsData& data)
    : WidgetGroup(context.runtime), context_(context), data_(data) {
  id = "question_bubble";
  alpha = 0;
}

void ShowQuestions::createQuestion(int toyId) {
  if (bubble_) bubble_->removeSelf();
  if (silhouette_) silhouette_->removeSelf();
  question_ = toyId;
  const GoodsItem& toy = data_.at(toyId);
  // The bubble picture's centre lies half its size up and left of the group's corner origin.
  const float cx = -kBubbleWidth / 2, cy = -kBubbleHeight / 2;
  bubble_ = engine::make<engine::Image>(this, kBubblePicture, kBubbleWidth, kBubbleHeight);
  bubble_->id = "think_bubble";
  bubble_->setPosition(cx, cy);
  // Made after the bubble picture and so drawn over it; swapping the two would hide the
  // silhouette.
  silhouette_ = engine::make<engine::Image>(this, toy.imgData.path, toy.imgData.width, toy.imgData.height);
  silhouette_->id = "silhouette_" + toy.stem();
  silhouette_->setFillColor({0, 0, 0, 1});
  silhouette_->alpha = kSilhouetteAlpha;
  silhouette_->setPosition(cx, cy + toy.bubbleYFactor);
}

void ShowQuestions::showQuestion(float px, float py, std::function<void()> done) {
  if (context_.sounds) context_.sounds->playSFX("bubble_pop");
  if (shrink_) shrink_->cancel();
  if (show_) show_->cancel();
  setPosition(px, py);
  alpha = 1;
  xScale = 0.01f;
  yScale = 0.01f;
  // The transition works on the group itself, so bubble and silhouette scale together about the
  // group's origin, the bottom-right corner.
  show_ = tasks().to(shared_from_this(), {.xScale = 1,
                                          .yScale = 1,
                                          .time = kGrowTime,
                                          .easing = engine::easing::outBack,
                                          .onComplete = [done = std::move(done)](engine::DisplayObject&) {
                                            if (done) done();
                                          }});
}

void ShowQuestions::scaleDownQuestion(std::function<void()> done) {
  if (show_) show_->cancel();
  if (shrink_) shrink_->cancel();
  // Alpha drops before the shrink, so the shrink itself is not seen: the caller gets a hidden
  // bubble at once and done about 500 ms later.
  alpha = 0;
  shrink_ = tasks().to(shared_from_this(), {.xScale = 0.01f,
                                            .yScale = 0.01f,
                                            .time = kShrinkTime,
                                            .onComplete = [done = std::move(done)](engine::DisplayObject&) {
                                              if (done) done();
                                            }});
}

void ShowQuestions::stop() {
  WidgetGroup::stop();
  show_.reset();
  shrink_.reset();
}

}  // namespace app
