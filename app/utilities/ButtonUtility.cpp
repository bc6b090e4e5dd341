#include "app/utilities/ButtonUtility.hpp"

#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"

namespace app::ButtonUtility {

using engine::TouchEvent;

OverlayButton::OverlayButton(engine::TouchInput& touch, engine::Fonts& fonts, ButtonOptions opts)
    : touch_(touch), opts_(std::move(opts)) {
  id = opts_.id;
  engine::make<engine::Image>(this, opts_.defaultFile, opts_.width, opts_.height);
  over_ = engine::make<engine::Rect>(this, opts_.width, opts_.height, opts_.overRadius);
  over_->setFillColor(opts_.overColor);
  over_->isVisible = false;
  for (auto& t : opts_.texts) {
    auto txt = engine::make<engine::Text>(this, fonts, t.text, opts_.font, 10);
    txt->setPosition(t.x + 1, t.y);
  }
  if (!opts_.label.empty()) {
    auto label = engine::make<engine::Text>(this, fonts, opts_.label, opts_.font, opts_.fontSize);
    label->setPosition(0, 2);
  }
  setEnabled(true);
}

void OverlayButton::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  removeAllListeners();
  if (on) addTouchListener([this](const TouchEvent& e) { return handleTouch(e); });
}

bool OverlayButton::call(const char* phase, const TouchEvent& e, const ButtonHandler& own) {
  ButtonEvent be{"buttonEvent", phase, e.x, e.y, e.id, this};
  if (opts_.onEvent) return opts_.onEvent(be);
  return own ? own(be) : true;
}

bool OverlayButton::handleTouch(const TouchEvent& e) {
  if (e.phase == TouchEvent::Began) {
    touch_.setFocus(shared_from_this(), e.id);
    focus_ = true;
    bool r = call("press", e, opts_.onPress);
    over_->isVisible = true;
    return r;
  }
  if (!focus_) return false;
  engine::Bounds b = contentBounds();
  bool inside = b.contains(e.x, e.y);  // edges count as inside
  if (e.phase == TouchEvent::Moved) {
    over_->isVisible = inside;
    if (!inside && opts_.onFocusLost)
      opts_.onFocusLost(ButtonEvent{"buttonEvent", "moved", e.x, e.y, e.id, this});
    return call("moved", e, opts_.onDrag);
  }
  over_->isVisible = false;
  bool r = true;
  if (e.phase == TouchEvent::Ended && inside) r = call("release", e, opts_.onRelease);
  touch_.setFocus(nullptr, e.id);
  focus_ = false;
  return r;
}

std::shared_ptr<engine::Group> newButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                         ButtonOptions opts) {
  if (opts.noOverState) {
    engine::ImageButtonParams p;
    p.id = opts.id;
    p.width = opts.width;
    p.height = opts.height;
    p.defaultFile = opts.defaultFile;
    p.overFile = opts.overFile;
    p.onPress = opts.onPress;
    p.onRelease = opts.onRelease;
    p.onEvent = opts.onEvent;
    return engine::newImageButton(touch, std::move(p));
  }
  return std::make_shared<OverlayButton>(touch, fonts, std::move(opts));
}

TranslatedButton::TranslatedButton(engine::TouchInput& touch, engine::Fonts& fonts, ButtonOptions opts)
    : touch_(touch), fonts_(fonts), opts_(std::move(opts)) {
  update();
}

void TranslatedButton::update(const std::string& picture) {
  if (button_) button_->removeSelf();
  if (!picture.empty()) opts_.defaultFile = picture;
  button_ = newButton(touch_, fonts_, opts_);
  insert(button_);
  id = button_->id;
}

std::shared_ptr<TranslatedButton> newTranslatedButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                                      ButtonOptions opts) {
  return std::make_shared<TranslatedButton>(touch, fonts, std::move(opts));
}

std::shared_ptr<engine::Group> newTransperentButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                                    ButtonOptions opts) {
  // Only the defaults change: a caller's own size and radius stay.
  static const ButtonOptions defaults;
  if (opts.width == defaults.width) opts.width = 150;
  if (opts.height == defaults.height) opts.height = 50;
  if (opts.overRadius == defaults.overRadius) opts.overRadius = 10;
  opts.defaultFile = "assets/transperent.png";
  return newButton(touch, fonts, std::move(opts));
}

}  // namespace app::ButtonUtility
