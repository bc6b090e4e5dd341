/*
 * Builds a two-sided memory card and animates its turning and its fading when found. The turn is
 * two width changes in a row: one side narrows to 0.01, the sides swap visibility, and the other
 * widens to 1. One handle, trans, follows whichever animation is current, so a new one replaces
 * the old.
 */
#include "app/sceneWidgets/MatchingPair/PairCard.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"

namespace app {

PairCard::PairCard(const WidgetContext& context) : WidgetGroup(context.runtime) {}

std::shared_ptr<PairCard> PairCard::init(const WidgetContext& context, const PairCardDef& def) {
  std::shared_ptr<PairCard> card(new PairCard(context));
  card->pairId = def.id;
  card->back_ = engine::make<engine::Image>(card.get(), kBack, kWidth, kHeight);
  auto front = engine::make<engine::Group>(card.get());
  engine::make<engine::Image>(front.get(), kFront, kWidth, kHeight);
  if (!def.objsPrms.text.empty()) {
    auto t = engine::make<engine::Text>(front.get(), context.fonts, def.objsPrms.text,
                                        "fonts/KnicknackRegular.otf", 100);
    // The text faces take the card's own purple, so they read on the pale front.
    t->setFillColor({0.27f, 0.15f, 0.63f, 1});
  } else {
    auto pic = engine::make<engine::Image>(front.get(), def.objsPrms.imgPath, 100, 100);
    pic->xScale = pic->yScale = 1.1f;
  }
  front->isVisible = false;
  // Starts as narrow as a closed side ends, ready for the first opening.
  front->xScale = 0.01f;
  card->front_ = front;
  return card;
}

void PairCard::squeeze(const std::shared_ptr<engine::DisplayObject>& from,
                       const std::shared_ptr<engine::DisplayObject>& to, engine::Ms half,
                       std::function<void()> onDone) {
  if (trans) trans->cancel();
  engine::TransitionParams p;
  p.xScale = 0.01f;
  p.time = half;
  // The lambda is mutable so that onDone can be moved out of its capture into the second half.
  p.onComplete = [this, from, to, half, onDone = std::move(onDone)](engine::DisplayObject&) mutable {
    from->isVisible = false;
    to->isVisible = true;
    to->xScale = 0.01f;
    engine::TransitionParams q;
    q.xScale = 1;
    q.time = half;
    q.onComplete = [onDone = std::move(onDone)](engine::DisplayObject&) {
      if (onDone) onDone();
    };
    // Storing the second half in the same handle keeps turning() and stop() valid for the whole
    // turn, 600 ms when opening and 400 ms when closing.
    trans = tasks().to(to, std::move(q));
  };
  trans = tasks().to(from, std::move(p));
}

void PairCard::open(std::function<void()> onDone) {
  isOpened = true;
  squeeze(back_, front_, 300, std::move(onDone));
}

void PairCard::close(std::function<void()> onDone) {
  isOpened = false;
  squeeze(front_, back_, 200, std::move(onDone));
}

// Cancels a turn in progress and fades the whole card, both sides together; isVisible stays as it
// was.
void PairCard::hide(std::function<void()> onDone) {
  isCompleted = true;
  if (trans) trans->cancel();
  engine::TransitionParams p;
  p.alpha = 0;
  p.time = 300;
  p.onComplete = [onDone = std::move(onDone)](engine::DisplayObject&) {
    if (onDone) onDone();
  };
  trans = tasks().to(shared_from_this(), std::move(p));
}

void PairCard::stop() {
  if (trans) trans->cancel();
  trans.reset();
  WidgetGroup::stop();
}

}  // namespace app
