#pragma once
// An answer picture of the pair puzzle: a toy on the board that the child drags onto the same
// toy riding the belt. Every glide is linear.

#include <functional>
#include <memory>
#include <string>

#include "app/sceneWidgets/ItemDataTable.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

struct PairPuzzleAnswerDef {
  ImageSpec data;          // the toy's answerImg, 140 x 140
  int cAnsIndex = 0;       // the toy's place in the list: the match key
  std::string voiceKey{};  // its spoken name; empty says nothing
};

class PairPuzzleAnswer : public WidgetGroup {
 public:
  static std::shared_ptr<PairPuzzleAnswer> init(const WidgetContext& context, PairPuzzleAnswerDef def);

  // Glides to the point in 400 ms; then onDone.
  void moveAnsOnRightPos(float px, float py, std::function<void()> onDone);
  // Fades to alpha 0 in 700 ms.
  void cAnsObjHide();
  // Glides to the point in 500 ms (a refill coming up to the board).
  void moveRemainingAnsOnBoard(float px, float py);
  // Glides to the point and back to scale 1 in 350 ms; then onDone.
  void moveAnswerImgBack(float px, float py, std::function<void()> onDone);
  void setScale(float s = 1) { xScale = yScale = s; }
  void setPickedState(bool b) { isPicked = b; }
  bool isAnswerPicked() const { return isPicked; }

  int cAnsIndex() const { return def_.cAnsIndex; }
  const std::string& voiceKey() const { return def_.voiceKey; }
  const std::shared_ptr<engine::Image>& picture() const { return picture_; }

  bool isPicked = false;  // held by the finger
  bool isPlaced = false;  // matched with its question picture

 private:
  PairPuzzleAnswer(const WidgetContext& context, PairPuzzleAnswerDef def);
  PairPuzzleAnswerDef def_;
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace app
