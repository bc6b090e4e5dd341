#pragma once
// The bubble quest's word board: the word in "fonts/Chewy.ttf" on a strip whose middle stretches
// to the word's width between two caps, so the board is the word's width plus 120. It waits below
// the screen, slides up to 102 above the bottom and, once the round is won, slides back down.
// The strip carries the id "word_board" and the text the word.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"

namespace app {

struct WidgetContext;

struct BubbleQuestionDef {
  std::string boardQuestion{};
};

class BubbleQuestion : public WidgetGroup {
 public:
  static constexpr const char* kMiddle = "assets/smart_quest/middle.png";
  static constexpr const char* kLeft = "assets/smart_quest/left.png";
  static constexpr const char* kRight = "assets/smart_quest/right.png";
  static constexpr const char* kFont = "fonts/Chewy.ttf";

  static std::shared_ptr<BubbleQuestion> init(const WidgetContext& context, BubbleQuestionDef def);

  // Slides up in 750 ms, then done(true).
  void moveQuestionOnScreen(std::function<void(bool)> done);
  // Slides down below the screen in 1000 ms.
  void sendQuestionBoardtoBack();
  void stopAnim();
  void stop() override;

  const std::shared_ptr<engine::Group>& strip() const { return strip_; }
  const std::shared_ptr<engine::Text>& word() const { return word_; }
  float boardWidth() const;

 private:
  BubbleQuestion(const WidgetContext& context, BubbleQuestionDef def);
  const WidgetContext& context_;
  std::shared_ptr<engine::Group> strip_;
  std::shared_ptr<engine::Image> middle_, left_, right_;
  std::shared_ptr<engine::Text> word_;
  engine::TransitionHandle slide_;
};

}  // namespace app
