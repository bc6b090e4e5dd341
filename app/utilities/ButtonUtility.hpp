#pragma once
// The app's image buttons. With noOverState the engine's image-button widget (a pressed
// picture); otherwise our own button: the picture with a translucent overlay while held, an
// optional label and extra texts, and a switch that enables or disables it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Shapes.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Fonts.hpp"
#include "engine/widgets/ImageButton.hpp"

namespace app::ButtonUtility {

using engine::ButtonEvent;
using engine::ButtonHandler;

struct ButtonText {
  std::string text;
  float x = 0, y = 0;  // from the button's centre, content units
};

// What a button is made from.
struct ButtonDef {
  std::string id = "button";
  float width = 200, height = 100;          // content units
  std::string defaultFile;                  // picture, resource path
  std::string overFile;                     // the widget's pressed picture, resource path
  bool noOverState = false;                 // the engine's image button instead of our own
  engine::Color overColor{0, 0, 0, 0.15f};  // the overlay while held, RGBA 0 to 1
  float overRadius = 0;                     // the overlay's corner radius, content units
  std::string label;
  std::string font = engine::Fonts::kSystemFont;
  float fontSize = 10;  // content units
  std::vector<ButtonText> texts;
  ButtonHandler onPress, onDrag, onRelease, onFocusLost;
  ButtonHandler onEvent;  // when set, receives "press", "moved" and "release" instead
};

// Our own button; its origin is its centre.
class OverlayButton : public engine::Group {
 public:
  // Its label and texts are set in fonts, which must outlive it.
  OverlayButton(engine::TouchInput& touch, engine::Fonts& fonts, ButtonDef def);
  const char* typeName() const override { return "button"; }
  // Attaches (true) or detaches (false) the touch listener; repeating the current state does nothing.
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }
  bool isFocus() const { return focus_; }
  const std::shared_ptr<engine::Rect>& over() const { return over_; }
  bool handleTouch(const engine::TouchEvent& e);

 private:
  bool call(const char* phase, const engine::TouchEvent& e, const ButtonHandler& own);
  engine::TouchInput& touch_;
  ButtonDef def_;
  std::shared_ptr<engine::Rect> over_;
  bool enabled_ = false;
  bool focus_ = false;
};

// The widget when noOverState is set, else an enabled OverlayButton. The caller positions it
// and inserts it into its group.
std::shared_ptr<engine::Group> newButton(engine::TouchInput& touch, engine::Fonts& fonts, ButtonDef def);

// A square picture button with no pressed picture that calls onRelease when released.
std::shared_ptr<engine::Group> newSquareButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                               const std::string& id, const std::string& picture, float size,
                                               std::function<void()> onRelease);

// A group holding one button, whose update() rebuilds the button, optionally with a new picture.
class TranslatedButton : public engine::Group {
 public:
  TranslatedButton(engine::TouchInput& touch, engine::Fonts& fonts, ButtonDef def);
  void update(const std::string& picture = "");
  const std::shared_ptr<engine::Group>& button() const { return button_; }

 private:
  engine::TouchInput& touch_;
  engine::Fonts& fonts_;
  ButtonDef def_;
  std::shared_ptr<engine::Group> button_;
};
std::shared_ptr<TranslatedButton> newTranslatedButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                                      ButtonDef def);

// A button on the transparent picture, 150 x 50 with rounded overlay corners unless given.
std::shared_ptr<engine::Group> newTransperentButton(engine::TouchInput& touch, engine::Fonts& fonts,
                                                    ButtonDef def);

}  // namespace app::ButtonUtility
