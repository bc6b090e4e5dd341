/*
 * Builds touch buttons from a ButtonDef, either through the engine's image widget or as an
 * OverlayButton that handles touches itself. An OverlayButton takes the focus of a touch when it
 * begins and answers later phases only while it holds that focus. newButton chooses between the
 * two kinds, and the square, transparent-picture and rebuildable variants go through it with
 * definitions of their own.
 */
#include "app/utilities/ButtonUtility.hpp"

#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"

namespace app::ButtonUtility {

using engine::TouchEvent;

OverlayButton::OverlayButton(engine::TouchInput& touch, engine::Fonts& fonts, ButtonDef def)
    : touch_(touch), def_(std::move(def)) {
  id = def_.id;
  engine::make<engine::Image>(this, def_.defaultFile, def_.width, def_.height);
  over_ = engine::make<engine::Rect>(this, def_.width, def_.height, def_.overRadius);
  over_->setFillColor(def_.overColor);
  over_->isVisible = false;
  for (auto& t : def_.texts) {
    auto txt = engine::make<engine::Text>(this, fonts, t.text, def_.font, 10);
    txt->setPosition(t.x + 1, t.y);
  }
  if (!def_.label.empty()) {
    auto label = engine::make<engine::Text>(this, fonts, def_.label, def_.font, def_.fontSize);
    label->setPosition(0, 2);
  }
  // enabled_ starts false, so this call is not skipped as a repeat and attaches the first
  // listener.
  setEnabled(true);
}

void OverlayButton::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  removeAllListeners();
  if (on) addTouchListener([this](const TouchEvent& e) { return handleTouch(e); });
}

// A set onEvent replaces the phase's own handler altogether. With neither set the result is true.
bool OverlayButton::call(const char* phase, const TouchEvent& e, const ButtonHandler& own) {
  ButtonEvent be{"buttonEvent", phase, e.x, e.y, e.id, this};
  if (def_.onEvent) return def_.onEvent(be);
  return own ? own(be) : true;
}

bool OverlayButton::handleTouch(const TouchEvent& e) {
  if (e.phase == TouchEvent::Began) {
    touch_.setFocus(shared_from_this(), e.id);
    focus_ = true;
    bool r = call("press", e, def_.onPress);
    over_->isVisible = true;
    return r;
  }
  // Later phases count only if the touch began on this button; focus_ is cleared again when the
  // touch ends.
  if (!focus_) return false;
  engine::Bounds b = contentBounds();
  bool inside = b.contains(e.x, e.y);  // edges count as inside
  if (e.phase == TouchEvent::Moved) {
    over_->isVisible = inside;
    // Runs for each move outside the bounds, not just the first, and bypasses onEvent. Its result
    // is dropped, and the "moved" call still follows.
    if (!inside && def_.onFocusLost)
      def_.onFocusLost(ButtonEvent{"buttonEvent", "moved", e.x, e.y, e.id, this});
    return call("moved", e, def_.onDrag);
  }
  over_->isVisible = false;
  bool r = true;
  // Any phase other than Began and Moved ends the hold, but release needs Ended inside the bounds.
  // focus_ is still true while that handler runs.
  if (e.phase == TouchEvent::Ended && inside) r = call("release", e, def_.onRelease);
  touch_.setFocus(nullptr, e.id);
  focus_ = false;
  return r;
}

std::shared_ptr<engine::Group> newButton(engine::TouchInput& touch, engine::Fonts& fonts, ButtonDef def) {
  // The widget receives only these fields, so label, texts, overlay settings, onDrag and
  // onFocusLost have no effect with noOverState.
  if (def.noOverState) {
    engine::ImageButtonParams p;
    p.id = def.id;
    p.width = def.width;
    p.height = def.height;
    p.defaultFile = def.defaultFile;
    p.overFile = def.overFile;
    p.onPress = def.onPress;
    p.onRelease = def.onRelease;
    p.onEvent = def.onEvent;
    return engine::newImageButton(touch, std::move(p));
  }
  return std::make_shared<OverlayButton>(touch, fonts, std::move(def));
}

std::shared_ptr<engine::Group> newSquareButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                               const std::string& id, const std::string& picture, float size,
                                               std::function<void()> onRelease) {
  ButtonDef d;
  d.id = id;
  d.width = d.height = size;
  d.defaultFile = d.overFile = picture;
  d.noOverState = true;
  // Adapts a plain function to a ButtonHandler; onRelease must hold a function, since calling an
  // empty one throws.
  d.onRelease = [fn = std::move(onRelease)](const engine::ButtonEvent&) {
    fn();
    return true;
  };
  return newButton(touch, fonts, d);
}

TranslatedButton::TranslatedButton(engine::TouchInput& touch, engine::Fonts& fonts, ButtonDef def)
    : touch_(touch), fonts_(fonts), def_(std::move(def)) {
  update();
}

// A given picture is stored in def_, so later calls without one keep it. newButton gets a copy of
// def_, which leaves it intact for the next rebuild. A rebuilt OverlayButton starts enabled,
// whatever the state of the old one.
void TranslatedButton::update(const std::string& picture) {
  if (button_) button_->removeSelf();
  if (!picture.empty()) def_.defaultFile = picture;
  button_ = newButton(touch_, fonts_, def_);
  insert(button_);
  id = button_->id;
}

std::shared_ptr<TranslatedButton> newTranslatedButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                                      ButtonDef def) {
  return std::make_shared<TranslatedButton>(touch, fonts, std::move(def));
}

std::shared_ptr<engine::Group> newTransperentButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                                    ButtonDef def) {
  // Only the defaults change: a caller's own size and radius stay.
  static const ButtonDef defaults;
  // Each field is judged alone: a width of 180 stays, while 200 equals the default and becomes
  // 150.
  if (def.width == defaults.width) def.width = 150;
  if (def.height == defaults.height) def.height = 50;
  if (def.overRadius == defaults.overRadius) def.overRadius = 10;
  def.defaultFile = "assets/transperent.png";
  return newButton(touch, fonts, std::move(def));
}

}  // namespace app::ButtonUtility
