#pragma once
// The image-button widget: a picture of a given size that shows a second picture while it is
// held, and calls its release handler when a touch that began on it ends on it.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Image.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

struct ButtonEvent {
  std::string name = "buttonEvent";
  std::string phase;  // "press", "moved", "release"
  float x = 0, y = 0;
  int touchId = 0;
  DisplayObject* target = nullptr;  // the button
};
using ButtonHandler = std::function<bool(const ButtonEvent&)>;

struct ImageButtonParams {
  std::string id = "button";
  float width = 200, height = 100;
  std::string defaultFile;
  std::string overFile;                       // empty: the default picture, darkened, while held
  ButtonHandler onPress, onRelease, onEvent;  // onEvent, when set, receives every phase instead
};

class ImageButton : public Group {
 public:
  ImageButton(TouchInput& touch, ImageButtonParams p);
  const char* typeName() const override { return "button"; }
  bool pressed() const { return pressed_; }

 private:
  bool onTouch(const TouchEvent& e);
  void showPressed(bool on);
  TouchInput& touch_;
  ImageButtonParams p_;
  std::shared_ptr<Image> up_, down_;
  bool pressed_ = false;
  bool tracking_ = false;
};

std::shared_ptr<ImageButton> newImageButton(TouchInput& touch, ImageButtonParams p);

}  // namespace engine
