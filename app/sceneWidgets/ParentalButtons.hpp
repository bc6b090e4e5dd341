#pragma once
// The parental gate's digit keypad: keys 1 to 9 in three rows with 0 below the 8, and the clear
// key beside the 0. Every key reports through one callback; the gate decides what a key means.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"

namespace engine {
class Fonts;
class TouchInput;
}

namespace app {

// phase is "btn_pressed"; key is the digit ("0" to "9") or "clear".
struct KeypadEvent {
  std::string phase = "btn_pressed";
  std::string key;
  bool isClear() const { return key == "clear"; }
};

class ParentalButtons : public engine::Group {
 public:
  struct Options {
    std::function<void(const KeypadEvent&)> callback;
  };

  // The keypad; its origin is the centre of its content.
  static std::shared_ptr<ParentalButtons> init(engine::TouchInput& touch, engine::Fonts& fonts, Options options);

  explicit ParentalButtons(Options options);

 private:
  void build(engine::TouchInput& touch, engine::Fonts& fonts);
  void report(const std::string& key);
  Options opts_;
};

}  // namespace app
