#pragma once
// A letter tile of the spelling screen: a nearly transparent 60 x 60 square that makes the whole
// tile touchable, and its letter on it. It flies to its slot in a straight line while swinging,
// and turns upright when it arrives.
//
//   auto tile = LetterTile::init(*s.widgets, {.character = "E", .indexs_array = {4, 5}});
//   tile->moveTo(slotX, slotY, [] { /* arrived; it is still turning upright */ });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"

namespace app {

struct WidgetContext;

struct LetterTileDef {
  std::string character;
  std::vector<int> indexs_array;  // every position (1-based) of the character in the word
  std::string font = "fonts/Chewy.ttf";
  float fontSize = 60;  // units
};

class LetterTile : public WidgetGroup {
 public:
  static constexpr float kSide = 60;  // units
  static constexpr engine::Ms kFlightMs = 1600;

  static std::shared_ptr<LetterTile> init(const WidgetContext& context, const LetterTileDef& def);

  // Whether the character fits the word's position (1-based).
  bool fits(int position) const;
  const std::string& character() const { return def_.character; }
  const std::vector<int>& indexs_array() const { return def_.indexs_array; }
  bool isPressed = false;

  // Flies to (x, y) of its parent in 1600 ms, swinging; onDone runs on arrival, as it turns upright.
  void moveTo(float x, float y, std::function<void()> onDone);
  void rotateBackNForth();
  void backToOriginalRotation();
  void stopRotation();
  void stop() override;
  bool moving() const { return trans && trans->active(); }

  engine::TransitionHandle trans, trans2;

 private:
  LetterTile(const WidgetContext& context, LetterTileDef def);
  const WidgetContext& context_;
  LetterTileDef def_;
};

}  // namespace app
