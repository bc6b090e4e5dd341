#pragma once
// The parental gate: a full-screen overlay on the stage that asks a small sum or product and
// lets the caller go on only when the answer is typed on its keypad. A wrong answer shows
// "Wrong" for a second and empties the box; the close button gives up. Either way the gate
// fades out, removes itself and then calls back once: true for the right answer, false for close.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace engine {
class Text;
}

namespace app {

struct WidgetContext;
struct KeypadEvent;

struct ParentalGateDef {
  std::function<void(bool answeredRight)> callback;  // once, after the gate has gone
};

class ParentalGate : public WidgetGroup {
 public:
  using Callback = std::function<void(bool answeredRight)>;
  // The eleven questions: six products and five sums of two single digits.
  static const std::vector<std::pair<std::string, std::string>>& questions();

  static constexpr engine::Ms kFadeMs = 300;
  static constexpr engine::Ms kLockoutMs = 1000;

  // Builds the gate on the stage, fully transparent, with a newly drawn question.
  static std::shared_ptr<ParentalGate> init(const WidgetContext& context, ParentalGateDef def);
  // Dismisses `replacing` (a gate still up), then builds a new gate and fades it in.
  static std::shared_ptr<ParentalGate> open(const WidgetContext& context, ParentalGateDef def,
                                            const std::shared_ptr<ParentalGate>& replacing);

  // Fades in.
  void show() override;
  // Fades out, then stops, leaves the display and calls done.
  void hide(std::function<void()> done);
  void hide() override { hide(nullptr); }
  // Cancels the fade and the lockout timer.
  void stop() override;
  // Leaves the display at once without calling back: a newer gate replaces this one.
  void dismiss();

  const std::string& question() const { return question_; }
  const std::string& answer() const { return answer_; }
  const std::string& input() const { return input_; }
  bool inputEnabled() const { return inputEnabled_; }
  bool wrongShown() const;

  // What a keypad report does (also reachable from tests without touches).
  void onKey(const KeypadEvent& e);

 private:
  ParentalGate(const WidgetContext& context, ParentalGateDef def);
  void build();
  void judge();
  void finish(bool answeredRight);
  void cancelLockout();

  const WidgetContext& ctx_;
  ParentalGateDef def_;
  std::string question_, answer_, input_;
  bool inputEnabled_ = true;
  bool leaving_ = false;  // the gate has begun to fade out for good
  // Their own keepers, so that a new fade or lockout ends the one before; both end with the gate.
  Tasks fade_, lockout_;
  std::shared_ptr<engine::Text> inputText_, wrong_;
};

}  // namespace app
