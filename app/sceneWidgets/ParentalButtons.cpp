/*
 * Lays out ten digit keys and a clear key, and passes each press to the owner's callback as a key
 * name. Digits and clear take different routes: a digit listens for the lift of a touch and lets
 * it pass on, while clear is an image button that answers its own release. Both end in report().
 * The keys are placed from the top left one and the whole pad is then shifted to centre on its
 * origin, so the shift must come after the last key is inserted.
 */
#include "app/sceneWidgets/ParentalButtons.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "engine/render/Fonts.hpp"
#include "engine/widgets/ImageButton.hpp"

namespace app {

namespace {
// Colour channels run from 0 to 1, so 230 of 255 gives a tint of about 0.9.
constexpr engine::Color kKeyTint{230 / 255.0f, 230 / 255.0f, 230 / 255.0f, 1};
constexpr engine::Color kDigitColor{100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};

struct KeyPlace {
  int digit;
  float x, y;
};
// Key centres relative to key 1, 100 units apart across and 95 down; 0 sits alone under 8, leaving
// the place to its right for the clear key.
constexpr KeyPlace kKeys[] = {{1, 0, 0},    {2, 100, 0}, {3, 200, 0},   {4, 0, 95},    {5, 100, 95},
                              {6, 200, 95}, {7, 0, 190}, {8, 100, 190}, {9, 200, 190}, {0, 100, 285}};
}  // namespace

ParentalButtons::ParentalButtons(const WidgetContext& context, ParentalButtonsDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  id = "parental_buttons";
}

std::shared_ptr<ParentalButtons> ParentalButtons::init(const WidgetContext& context, ParentalButtonsDef def) {
  std::shared_ptr<ParentalButtons> pad(new ParentalButtons(context, std::move(def)));
  pad->build(context);
  return pad;
}

void ParentalButtons::report(const std::string& key) {
  // Without a callback a press is dropped silently.
  if (def_.callback) def_.callback(KeypadEvent{kKeyPressed, key});
}

void ParentalButtons::build(const WidgetContext& context) {
  engine::TouchInput& touch = context.touch;
  engine::Fonts& fonts = context.fonts;
  for (const KeyPlace& k : kKeys) {
    const std::string digit = std::to_string(k.digit);
    auto key = engine::make<engine::Group>(this);
    key->id = "key_" + digit;
    auto circle = engine::make<engine::Image>(key.get(), "assets/parental_circle.png", 80, 80);
    circle->tint = kKeyTint;
    auto label = engine::make<engine::Text>(key.get(), fonts, digit, engine::Fonts::kSystemFont, 40);
    label->color = kDigitColor;
    key->setPosition(k.x, k.y);
    // A finger may slide onto a key and lift there; the key neither takes the touch nor
    // consumes it, so the gate's backdrop beneath still sees every phase.
    key->addTouchListener([this, digit](const engine::TouchEvent& e) {
      // Only a lift counts: a cancelled touch reports nothing, and neither does a finger that
      // merely crosses the key.
      if (e.phase == engine::TouchEvent::Ended) report(digit);
      return false;
    });
  }

  engine::ImageButtonParams clear;
  clear.id = "clear";
  clear.width = clear.height = 70;
  clear.defaultFile = clear.overFile = "assets/clear_button_icon.png";
  clear.onRelease = [this](const engine::ButtonEvent&) {
    report(kClearKey);
    return true;
  };
  auto clearKey = engine::newImageButton(touch, std::move(clear));
  // Beside the 0 key in the bottom row, 3 units lower than it.
  clearKey->setPosition(200, 288);
  insert(clearKey);

  // The keypad's origin is the centre of what it holds.
  engine::Bounds b = childrenBounds();
  // If the contents span -40 to 240 across, cx is 100 and key 1 moves from x 0 to -100. Each child
  // shifts by the same amount, so the spacing is kept; a key added later would need to go in
  // before the bounds are measured.
  const float cx = (b.xMin + b.xMax) * 0.5f, cy = (b.yMin + b.yMax) * 0.5f;
  for (const auto& child : children()) child->setPosition(child->x - cx, child->y - cy);
}

}  // namespace app
