/*
 * Builds a board as wide as its word and slides it up and down. The constructor measures the text
 * before sizing the strip's images, because the middle and both caps are placed from that width.
 * Both slides share slide_, and starting one cancels the other, so they never pull on the strip's
 * y together.
 */
#include "app/sceneWidgets/SmartQuest/BubbleQuestion.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

std::shared_ptr<BubbleQuestion> BubbleQuestion::init(const WidgetContext& context, BubbleQuestionDef def) {
  return std::shared_ptr<BubbleQuestion>(new BubbleQuestion(context, std::move(def)));
}

BubbleQuestion::BubbleQuestion(const WidgetContext& context, BubbleQuestionDef def)
    : WidgetGroup(context.runtime), context_(context) {
  strip_ = engine::make<engine::Group>(this);
  strip_->setPosition(0, context.geometry._H);
  word_ = std::make_shared<engine::Text>(context.fonts, def.boardQuestion, kFont, 60);
  word_->id = "word_board";
  word_->color = engine::Color{0.0625f, 0.02f, 0.36f, 1};
  const float w = word_->measured().width;
  // An empty word measures 0, so the middle is kept at least 1 wide.
  middle_ = engine::make<engine::Image>(strip_.get(), kMiddle, std::max(w, 1.0f), 102);
  left_ = engine::make<engine::Image>(strip_.get(), kLeft, 60, 102);
  // Caps are 60 wide and placed by their centres: for a word of 200 they sit at -130 and 130, and
  // boardWidth gives 160 - (-160) = 320.
  left_->setPosition(-(w / 2 + 30), 0);
  right_ = engine::make<engine::Image>(strip_.get(), kRight, 60, 102);
  right_->setPosition(w / 2 + 30, 0);
  strip_->insert(word_);
}

float BubbleQuestion::boardWidth() const {
  return right_->x + 30 - (left_->x - 30);
}

void BubbleQuestion::moveQuestionOnScreen(std::function<void(bool)> done) {
  stopAnim();
  slide_ =
      tasks().to(strip_, {.y = context_.geometry._h - 102, .time = 750, .onComplete = [this, done](auto&) {
                            // Cleared before done runs, so done may start the slide down and keep
                            // its handle. A cancelled slide does not reach this point.
                            slide_.reset();
                            if (done) done(true);
                          }});
}

void BubbleQuestion::sendQuestionBoardtoBack() {
  stopAnim();
  slide_ = tasks().to(
      strip_, {.y = context_.geometry._H, .time = 1000, .onComplete = [this](auto&) { slide_.reset(); }});
}

void BubbleQuestion::stopAnim() {
  if (slide_) slide_->cancel();
  slide_.reset();
}

void BubbleQuestion::stop() {
  stopAnim();
  WidgetGroup::stop();
}

}  // namespace app
