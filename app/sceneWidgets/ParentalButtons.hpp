#pragma once
// The parental gate's digit keypad: keys 1 to 9 in three rows with 0 below the 8, and the clear
// key beside the 0. Every key reports through one callback; the gate decides what a key means.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct WidgetContext;
struct KeypadEvent;

struct ParentalButtonsDef {
  std::function<void(const KeypadEvent&)> callback;  // every key's report
};

class ParentalButtons : public WidgetGroup {
 public:
  // The one phase a key reports.
  static constexpr const char* kKeyPressed = "btn_pressed";
  static constexpr const char* kClearKey = "clear";

  // The keypad; its origin is the centre of its content.
  static std::shared_ptr<ParentalButtons> init(const WidgetContext& context, ParentalButtonsDef def);

 private:
  ParentalButtons(const WidgetContext& context, ParentalButtonsDef def);
  void build(const WidgetContext& context);
  void report(const std::string& key);
  ParentalButtonsDef def_;
};

// key is the digit ("0" to "9") or ParentalButtons::kClearKey.
struct KeypadEvent {
  std::string phase = ParentalButtons::kKeyPressed;
  std::string key;
  bool isClear() const { return key == ParentalButtons::kClearKey; }
};

}  // namespace app
