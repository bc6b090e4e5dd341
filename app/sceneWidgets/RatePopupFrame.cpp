/*
 * Supplies the life cycle common to the rating popups. A derived popup calls buildFrame first,
 * since everything else is inserted into the panel made there, and then adds its own contents.
 * show grows the panel; a button's decision goes through leaveWith, which shrinks the panel and
 * only then sends the phase to the callback. hiding_ is set at the decision and is not reset here,
 * so a popup object serves for one decision.
 */
#include "app/sceneWidgets/RatePopupFrame.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/render/Renderer.hpp"

namespace app {

void ButtonLabel::draw(engine::Renderer& r, const engine::Affine& toContent, float alpha) const {
  engine::TextStyle st{font(), fontSize(), align, wrapWidth()};
  r.drawText(st, text(), toContent, width(), height(), currentColor(), alpha, blendMode);
}

engine::Color ButtonLabel::currentColor() const {
  // The label must be a direct child of the image button for the pressed colour to appear; under
  // any other parent, or none, the cast gives null and the normal colour is used.
  auto* button = dynamic_cast<const engine::ImageButton*>(parent());
  return button && button->pressed() ? pressed_ : normal_;
}

// The context is kept by reference, so it has to outlive the popup.
RatePopupFrame::RatePopupFrame(const WidgetContext& context, RatePopupDef def)
    : WidgetGroup(context.runtime), ctx_(context), def_(std::move(def)) {}

void RatePopupFrame::buildFrame() {
  const Geometry& geo = ctx_.geometry;
  // The group sits at the content centre, so the positions of the panel's pieces are offsets from
  // there, such as the close button's 152, -194.
  setPosition(geo._w, geo._h);
  isVisible = false;

  auto dim = engine::make<engine::Rect>(this, geo._WC, geo._HC);
  dim->setFillColor({0, 0, 0, 0.6f});
  dim->addTouchListener([](const engine::TouchEvent&) { return true; });
  // Taps are delivered through a listener of their own, so the touch listener alone would not stop
  // them.
  dim->addTapListener([](const engine::TapEvent&) { return true; });

  panel_ = engine::make<engine::Group>(this);
  panel_->id = "rate_panel";
  engine::make<engine::Image>(panel_.get(), "assets/settings/rate/rating_state.png", 350, 439);
}

void RatePopupFrame::addCloseButton() {
  engine::ImageButtonParams close;
  close.id = "close";
  close.width = close.height = 40;
  close.defaultFile = close.overFile = "assets/settings/rate/cross_button.png";
  close.onRelease = [this](const engine::ButtonEvent&) {
    // isClosed stops a second press; hiding_ stops a press made while the popup is leaving for
    // another reason.
    if (isClosed || hiding_) return true;
    isClosed = true;
    leaveWith(kClose);
    return true;
  };
  auto closeButton = engine::newImageButton(ctx_.touch, std::move(close));
  closeButton->setPosition(152, -194);
  panel_->insert(closeButton);
}

std::shared_ptr<engine::Text> RatePopupFrame::addText(const std::string& s, const char* font, float size,
                                                      float y, float wrapWidth) {
  auto t = engine::make<engine::Text>(panel_.get(), ctx_.fonts, s, font, size, wrapWidth);
  t->color = {0, 0, 0, 1};
  // Centring is needed only for wrapped text, whose lines differ in length within the wrap width.
  if (wrapWidth > 0) t->align = engine::TextAlign::Center;
  t->y = y;
  return t;
}

std::shared_ptr<engine::ImageButton> RatePopupFrame::addLabelledButton(const std::string& id,
                                                                       const std::string& picture,
                                                                       const std::string& label, float y,
                                                                       bool disabledLook,
                                                                       engine::ButtonHandler onRelease) {
  engine::ImageButtonParams p;
  p.id = id;
  p.width = 263;
  p.height = 43;
  p.defaultFile = p.overFile = picture;
  p.onRelease = std::move(onRelease);
  auto button = engine::newImageButton(ctx_.touch, std::move(p));
  const engine::Color white{1, 1, 1, 1}, faded{1, 1, 1, 0.5f};
  // The disabled look passes the same faded colour twice, so holding such a button does not change
  // its label.
  auto text = disabledLook
                  ? std::make_shared<ButtonLabel>(ctx_.fonts, label, 24, faded, faded)
                  : std::make_shared<ButtonLabel>(ctx_.fonts, label, 24, white, engine::Color{0, 0, 0, 0.5f});
  text->y = -3;
  button->insert(text);
  button->y = y;
  panel_->insert(button);
  return button;
}

void RatePopupFrame::show() {
  isVisible = true;
  alpha = 1;
  panel_->isVisible = true;
  panel_->xScale = panel_->yScale = 0.1f;
  // Stopping comes before the new transition is started, so it ends an earlier one and not the
  // growth begun below.
  stop();
  engine::TransitionParams p;
  p.xScale = p.yScale = 1;
  p.time = kScaleMs;
  p.easing = engine::easing::outElastic;
  tasks().to(panel_, std::move(p));
}

void RatePopupFrame::hide(std::function<void()> done) {
  stop();
  engine::TransitionParams p;
  p.xScale = p.yScale = 0.1f;
  p.time = kScaleMs;
  p.easing = engine::easing::inElastic;
  // The alpha is set before done runs because done may lead to the popup being released; nothing
  // here touches the popup after that call. show sets the alpha back to 1.
  p.onComplete = [this, done = std::move(done)](engine::DisplayObject&) {
    alpha = 0;  // transparent: it takes no more touches
    if (done) done();
  };
  tasks().to(panel_, std::move(p));
}

void RatePopupFrame::leaveWith(const std::string& phase) {
  // Set before the 800 ms shrink starts, so the buttons already ignore presses while the panel is
  // still visible.
  hiding_ = true;
  // A weak pointer keeps the pending report from prolonging the popup's life: if the popup is gone
  // when the shrink ends, nothing is sent.
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  hide([weak, phase] {
    // Held while it reports: the holder may drop it from the callback on.
    if (auto self = std::static_pointer_cast<RatePopupFrame>(weak.lock())) self->send(phase);
  });
}

void RatePopupFrame::send(const std::string& phase) {
  if (def_.callback) def_.callback(PhaseEvent{phase, this});
}

}  // namespace app
